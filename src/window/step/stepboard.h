// The board of the step window: the picture of one search step, scaled to the widget whatever
// its size, texts and all, and kept in proportion. It takes the keyboard focus, so that the
// replay's keys can act on it.
//
// While a replay runs fast, the picture of each step shown is drawn on a worker thread and the
// widget only copies the finished picture onto the screen, so that drawing takes next to nothing
// of the main thread, where the replay's timer ticks. Otherwise a step is painted as the widget
// paints, at once.
#pragma once

#include "steppanel.h"
#include "stepscene.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class Announcer;

class StepBoard : public QWidget, public StepPanel {
    Q_OBJECT

public:
    explicit StepBoard(QWidget* parent = nullptr);
    ~StepBoard() override;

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

    // While on, a new picture is drawn on the worker thread and shows once it is finished;
    // until then the board keeps the picture it shows. Off (the default), a new picture is
    // painted at the next paint event.
    void SetDrawingAside(bool on) { aside_ = on; }
    // A picture is on the worker thread or waiting for it.
    bool DrawsAside() const { return waited_ != 0; }
    // Whether another widget of the window lies over part of the board, as in a window too small
    // for its panels: painting that widget paints the board under it too.
    bool Overlapped() const;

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
    void SetScene();         // of the picture and the legend, and draws it as the board is set to
    void PaintStill();       // the still part into still_, at the widget's size
    bool ShowsDrawn() const; // whether a paint event copies drawn_ onto the screen
    void Drawn(const QImage& image, std::uint64_t scene);

    class Painter;

    StepPicture picture_;
    std::optional<StepScene::LegendPlacement> placement_;
    StepScene::LegendPlacement legend_ = StepScene::LegendPlacement::Below;
    std::shared_ptr<const StepScene> scene_;
    QPixmap still_; // the scene's still part at the widget's size and pixel ratio
    // Each scene made is numbered, so that a picture drawn aside is shown only while its scene
    // is the newest, or the newest is being drawn aside.
    std::uint64_t sceneNumber_ = 0;
    std::uint64_t asideNumber_ = 0; // of the newest scene given to the worker
    std::uint64_t syncNumber_ = 0;  // of the newest scene painted at once
    std::uint64_t waited_ = 0;      // of the scene the worker is still to deliver, 0 for none
    QImage drawn_;                  // the newest picture the worker delivered
    std::uint64_t drawnNumber_ = 0;
    bool aside_ = false;
    std::unique_ptr<Painter> painter_;
    bool noWorker_ = false; // no thread could be started for the painter
    int paints_ = 0;
    QString words_; // of the step shown, on one line
    Announcer* voice_;
};
