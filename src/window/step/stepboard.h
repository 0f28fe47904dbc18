// The board of the step window: the picture of one search step, scaled to the widget whatever
// its size, texts and all, and kept in proportion. It takes the keyboard focus, so that the
// replay's keys can act on it.
#pragma once

#include "steppanel.h"
#include "stepscene.h"

#include <QPixmap>
#include <QWidget>

#include <memory>
#include <optional>

class Announcer;

class StepBoard : public QWidget, public StepPanel {
    Q_OBJECT

public:
    explicit StepBoard(QWidget* parent = nullptr);

    // Shows `picture` from the next repaint on.
    void SetPicture(const StepPicture& picture);
    const StepPicture& Picture() const { return picture_; }
    const StepScene& Scene() const { return *scene_; }

    // As a panel of the step window: the step's picture, and its words for screen readers.
    void Show(const StepView& view) override;
    void SetSizes(const TextSizes&) override {}
    void Tell(bool now) override;

    // Where the legend goes. Unset (the default): under the board or beside it, whichever lets
    // the board grow larger in the widget's shape; then the board has no preferred proportion.
    void SetLegendPlacement(std::optional<StepScene::LegendPlacement> placement);
    StepScene::LegendPlacement Legend() const { return legend_; }

    // Where the board's squares stand in the widget.
    QRect Squares() const;
    // The scale at which the scene fills the widget, and the size it then takes.
    qreal Scale() const;
    QSize PictureSize() const;

    // The window gives the board the room the other panels leave; the picture keeps its
    // proportion inside it, centred.
    QSize sizeHint() const override;

    // Paint events so far; the benchmark and the tests count repaints with it.
    int Paints() const { return paints_; }

signals:
    // A click on the mark of jump 1..8.
    void jumpClicked(int jump);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPoint Corner() const; // where the picture's top left corner stands, centred
    StepScene::LegendPlacement FittingLegend() const;
    void PlaceLegend(); // as asked, or as fits the widget now
    void SetLegend(StepScene::LegendPlacement legend);

    StepPicture picture_;
    std::optional<StepScene::LegendPlacement> placement_;
    StepScene::LegendPlacement legend_ = StepScene::LegendPlacement::Below;
    std::unique_ptr<StepScene> scene_;
    QPixmap still_; // the scene's still part at the widget's size and pixel ratio
    int paints_ = 0;
    QString words_; // of the step shown, on one line
    Announcer* voice_;
};
