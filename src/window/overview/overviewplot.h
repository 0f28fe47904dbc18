// The picture of a whole search: across, the steps; up, the path length 0..25. Each pixel
// column shows the lowest and highest length of the steps it covers, shaded by how many of
// them have each length; the tours are marked on the top line, and a vertical line stands at
// the replay's step. The wheel zooms about the pointer, a right-button drag pans, a left click
// or drag chooses a step, a click on a tour's mark that tour's step. While zoomed in, the view
// moves on with the replay line when it leaves the picture, unless the user has just moved the
// view by hand.
#pragma once

#include "overviewpicture.h"
#include "run/searchshape.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <optional>

class QMenu;

class OverviewPlot : public QWidget {
    Q_OBJECT

public:
    explicit OverviewPlot(QWidget* parent = nullptr);

    // Shows `shape` whole, under `caption`; an empty shape shows that there is nothing to show.
    void SetShape(knight::SearchShape shape, const QString& caption);
    const knight::SearchShape& Shape() const { return shape_; }

    // The step the replay shows, marked by a vertical line; 0 = none.
    void SetReplayStep(std::int32_t step);
    std::int32_t ReplayStep() const { return replayStep_; }

    // What the columns show; a view is kept within the search and its zoom limits.
    const knight::ShapeView& View() const { return view_; }
    void SetView(const knight::ShapeView& view);
    void ShowWhole();

    // Where the columns are drawn, in the widget's coordinates: column c is x = left() + c.
    QRect PlotArea() const { return PlotAreaOf(size()); }
    int Columns() const { return PlotArea().width(); }

    // What the pointer would choose or read at column c: "Ход 12 345: длина пути 17".
    QString DescribeColumn(int column) const;
    // The tooltip over a tour's mark at column c, or an empty text where no tour is marked near.
    QString TourTip(int column) const;
    // The tour whose mark a click at column c (above the top line) hits: the nearest within
    // reach of c, the first of two as near; 0 when none is near.
    int TourNear(int column) const;

    // How long the view stays where the user put it with the wheel or a drag before it moves
    // on with the replay again.
    static constexpr int FollowPauseMs = 3000;

    // The whole picture as on screen, replay line included: what saving writes.
    OverviewPicture Picture() const;

    // Added to the context menu (a right click that does not drag).
    void SetMenu(QMenu* menu) { menu_ = menu; }

    static QColor LineColor() { return {31, 78, 156}; }
    static QColor TourColor() { return {198, 40, 40}; }
    static QColor ReplayColor() { return {239, 108, 0}; }
    // The shades of a column's lengths, 0 for the fewest steps up to ShadeCount - 1, which is
    // LineColor, for the length where the column spends the most.
    static constexpr int ShadeCount = 8;
    static QColor ShadeColor(int shade);

signals:
    // A left click or drag chose this step.
    void stepChosen(int step);
    // The pointer is over column c of the plot area; -1 when it is not. Also sent when the
    // view changes under a pointer that stays put.
    void pointerOverColumn(int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    static QRect PlotAreaOf(QSize size);
    int LevelY(int length) const;
    int ColumnAt(int x) const;
    bool OnTourMarks(QPoint p) const; // above the top line, where the marks and their tips are
    // Everything but the replay line, which moves on every tick and is drawn over a cached
    // copy of the rest.
    OverviewPicture StillPicture() const;
    // Where the replay line stands, if its step is in view.
    std::optional<QRect> ReplayLineRect() const;
    void UpdateReplayLine(std::int32_t step);
    void RedrawStill(); // the size, the view or the shape changed
    void ViewChanged(); // the view changed: redraw, and tell what is now under the pointer
    void SetViewByHand(const knight::ShapeView& view); // the wheel or a drag
    void FollowReplay();
    void PointerAt(QPoint p);

    knight::SearchShape shape_;
    QString caption_;
    knight::ShapeView view_;
    std::int32_t replayStep_ = 0;

    QPixmap still_;           // RenderStill's picture at the current size and view...
    bool stillValid_ = false; // ...unless the size, the view or the shape changed since
    QMenu* menu_ = nullptr;
    int pointerColumn_ = -1;   // the plot column under the pointer, -1 when it is elsewhere
    QElapsedTimer viewByHand_; // since the user last moved the view; invalid if never

    enum class Drag { None, Choosing, MaybePanning, Panning };
    Drag drag_ = Drag::None;
    QPoint dragStart_;
    knight::ShapeView dragStartView_;
};
