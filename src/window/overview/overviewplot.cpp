#include "overviewplot.h"

#include "fonts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QResizeEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using knight::LengthRange;
using knight::SearchShape;
using knight::ShapeView;
using knight::SquareCount;
using knight::StepSpan;
using knight::TourSpan;

namespace {

// Room around the columns: the length labels and their title on the left, the caption and the
// tour marks on top, the step labels and their title below.
constexpr int LeftMargin = 62;
constexpr int RightMargin = 16;
constexpr int TopMargin = 40;
constexpr int BottomMargin = 46;

constexpr int TourMarkHalfWidth = 4;
constexpr int TourMarkHeight = 9;
// How far from a tour's mark the pointer still gets its tooltip, in columns.
constexpr int TourTipReach = TourMarkHalfWidth + 1;
// Step labels stand at least this far apart.
constexpr int MinLabelSpacing = 90;
// One notch of a mouse wheel zooms by this much; one notch of a sideways wheel (or a touchpad's
// sideways swipe) moves the search by this many columns.
constexpr double WheelZoom = 1.5;
constexpr double WheelPanColumns = 60;

QString Number(qint64 n) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(n);
}

// The smallest of 1, 2, 5, 10, 20, 50... steps that is at least `atLeast`.
qint64 NiceInterval(double atLeast) {
    qint64 unit = 1;
    for (;;) {
        for (const qint64 m : {1, 2, 5})
            if (static_cast<double>(unit * m) >= atLeast)
                return unit * m;
        unit *= 10;
    }
}

} // namespace

OverviewPlot::OverviewPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OverviewPlot"));
    setMouseTracking(true); // the window tells what lies under the pointer
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus); // the menu key opens the picture's menu
    setMinimumSize(LeftMargin + RightMargin + 200, TopMargin + BottomMargin + 100);
    setFont(fonts::Sans()); // the picture's texts, in the size the window gives them
}

QRect OverviewPlot::PlotAreaOf(QSize size) {
    return {LeftMargin, TopMargin, std::max(1, size.width() - LeftMargin - RightMargin),
            std::max(1, size.height() - TopMargin - BottomMargin)};
}

int OverviewPlot::LevelY(int length) const {
    const QRect area = PlotArea();
    return area.top() + static_cast<int>(std::lround((SquareCount - length) *
                                                     (area.height() - 1.0) / SquareCount));
}

int OverviewPlot::ColumnAt(int x) const {
    return std::clamp(x - PlotArea().left(), 0, Columns() - 1);
}

void OverviewPlot::SetShape(SearchShape shape, const QString& caption) {
    shape_ = std::move(shape);
    caption_ = caption;
    replayStep_ = 0;
    drag_ = Drag::None;
    setCursor(shape_.StepCount() > 0 ? Qt::CrossCursor : Qt::ArrowCursor);
    ShowWhole();
    RedrawStill();
}

void OverviewPlot::SetReplayStep(std::int32_t step) {
    if (step == replayStep_)
        return;
    UpdateReplayLine(replayStep_);
    replayStep_ = step;
    UpdateReplayLine(replayStep_);
    FollowReplay();
}

void OverviewPlot::FollowReplay() {
    if (replayStep_ < 1 || replayStep_ > shape_.StepCount())
        return;
    const int column = view_.ColumnOf(replayStep_);
    if (column >= 0 && column < Columns())
        return;
    if (viewByHand_.isValid() && viewByHand_.elapsed() < FollowPauseMs)
        return;
    // The line comes back near the left edge, so that a running replay has most of the picture
    // ahead of it before the view has to move again.
    const double at = Columns() / 10.0;
    ShapeView moved = view_;
    moved.first = replayStep_ - 0.5 - (at + 0.5) * view_.stepsPerColumn;
    SetView(moved);
}

void OverviewPlot::UpdateReplayLine(std::int32_t step) {
    if (step < 1 || step > shape_.StepCount())
        return;
    const int column = view_.ColumnOf(step);
    if (column < 0 || column >= Columns())
        return;
    const QRect area = PlotArea();
    update(area.left() + column - 1, area.top(), 3, area.height());
}

void OverviewPlot::SetView(const ShapeView& view) {
    const ShapeView clamped = view.Panned(0, shape_.StepCount(), Columns());
    if (clamped.first == view_.first && clamped.stepsPerColumn == view_.stepsPerColumn)
        return;
    view_ = clamped;
    ViewChanged();
}

void OverviewPlot::ViewChanged() {
    RedrawStill();
    if (pointerColumn_ >= 0)
        emit pointerOverColumn(pointerColumn_);
}

void OverviewPlot::SetViewByHand(const ShapeView& view) {
    viewByHand_.start();
    SetView(view);
}

void OverviewPlot::PointerAt(QPoint p) {
    pointerColumn_ = PlotArea().contains(p) ? p.x() - PlotArea().left() : -1;
    emit pointerOverColumn(pointerColumn_);
}

void OverviewPlot::ShowWhole() {
    SetView(ShapeView::Whole(shape_.StepCount(), Columns()));
}

void OverviewPlot::RedrawStill() {
    stillValid_ = false;
    update();
}

// --- Drawing ---

QColor OverviewPlot::ShadeColor(int shade) {
    // From a pale blue for lengths the column's steps rarely reach to the line's own colour for
    // the length they spend the most steps at.
    const QColor pale(206, 219, 242);
    const QColor full = LineColor();
    const double t = static_cast<double>(shade) / (ShadeCount - 1);
    auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return {mix(pale.red(), full.red()), mix(pale.green(), full.green()),
            mix(pale.blue(), full.blue())};
}

OverviewPicture OverviewPlot::StillPicture() const {
    using Picture = OverviewPicture;
    Picture picture;
    picture.size = size();
    picture.font = font();
    picture.title = caption_;
    auto& items = picture.items;
    if (shape_.StepCount() == 0) {
        items.push_back(Picture::Text{rect(), Qt::AlignCenter | Qt::TextWordWrap,
                                      QStringLiteral("Результатов поиска нет. Введите начальное "
                                                     "поле в главном окне и нажмите Enter."),
                                      palette().color(QPalette::Disabled, QPalette::WindowText)});
        return picture;
    }
    const QRect area = PlotArea();
    const int columns = area.width();
    const QFontMetrics metrics(font());
    const int textHeight = metrics.height();
    const QColor grey(150, 150, 150);

    items.push_back(Picture::Text{QRect(area.left(), 4, area.width(), textHeight),
                                  Qt::AlignLeft | Qt::AlignTop, caption_, Qt::black});

    // Lengths: a light line every five, the top line (a whole tour) darker.
    for (int length = 0; length <= SquareCount; length += 5) {
        const int y = LevelY(length);
        items.push_back(Picture::Line{QPoint(area.left(), y), QPoint(area.right(), y),
                                      length == SquareCount ? grey : QColor(225, 225, 225)});
        items.push_back(Picture::Text{QRect(0, y - textHeight / 2, area.left() - 6, textHeight),
                                      Qt::AlignRight | Qt::AlignVCenter, QString::number(length),
                                      Qt::black});
    }
    items.push_back(
        Picture::Text{QRect(-area.height() / 2, -textHeight / 2, area.height(), textHeight),
                      Qt::AlignCenter, QStringLiteral("Длина пути"), Qt::black,
                      QPointF(4 + textHeight / 2.0, area.center().y()), -90});

    // Steps: round numbers under the middle of their step.
    const double spp = view_.stepsPerColumn;
    const qint64 interval = NiceInterval(MinLabelSpacing * spp);
    const double lastShown = view_.first + columns * spp;
    for (qint64 n = (static_cast<qint64>(view_.first) / interval + 1) * interval; n <= lastShown;
         n += interval) {
        const int x = area.left() + static_cast<int>(std::floor((n - 0.5 - view_.first) / spp));
        if (x < area.left() || x > area.right())
            continue;
        items.push_back(
            Picture::Line{QPoint(x, area.bottom() + 1), QPoint(x, area.bottom() + 4), grey});
        items.push_back(Picture::Text{
            QRect(x - MinLabelSpacing, area.bottom() + 5, 2 * MinLabelSpacing, textHeight),
            Qt::AlignHCenter | Qt::AlignTop, Number(n), Qt::black});
    }
    items.push_back(
        Picture::Text{QRect(area.left(), area.bottom() + 6 + textHeight, area.width(), textHeight),
                      Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Ход"), Qt::black});
    items.push_back(Picture::Frame{area.adjusted(-1, -1, 0, 0), grey});

    // The search itself: one bar per column from its lowest length to its highest, each length
    // in it shaded by how many of the column's steps have a path of that length.
    const std::vector<knight::ColumnProfile> profile = Profile(shape_, view_, columns);
    Picture::Band band;
    band.left = area.left();
    band.areaTop = area.top();
    band.top.resize(static_cast<std::size_t>(columns));
    band.bottom.resize(static_cast<std::size_t>(columns));
    band.shades.resize(static_cast<std::size_t>(columns));
    for (int shade = 0; shade < ShadeCount; ++shade)
        band.palette.push_back(ShadeColor(shade));
    // Each row takes the length whose level lies nearest.
    band.lengthOfRow.resize(static_cast<std::size_t>(area.height()));
    for (int row = 0; row < area.height(); ++row)
        band.lengthOfRow[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(
            std::clamp<long>(std::lround(SquareCount - row * SquareCount / (area.height() - 1.0)),
                             0, SquareCount));
    for (int c = 0; c < columns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const knight::ColumnProfile& p = profile[i];
        if (p.range.Empty()) {
            band.top[i] = 1;
            band.bottom[i] = 0;
            continue;
        }
        band.top[i] = LevelY(p.range.high);
        band.bottom[i] = LevelY(p.range.low);
        const std::int32_t most = *std::max_element(p.counts.begin(), p.counts.end());
        // The square root brings out the lengths a column visits only now and then.
        for (int n = 0; n <= SquareCount; ++n) {
            const double share = static_cast<double>(p.counts[static_cast<std::size_t>(n)]) / most;
            band.shades[i][static_cast<std::size_t>(n)] =
                static_cast<std::uint8_t>(std::lround(std::sqrt(share) * (ShadeCount - 1)));
        }
    }
    items.push_back(std::move(band));

    // The tours: a mark above the top line, once per column.
    const TourSpan tours = ToursInColumns(shape_, view_, 0, columns - 1);
    int markedColumn = -1;
    for (int k = tours.first; k <= tours.last; ++k) {
        const int c = view_.ColumnOf(shape_.TourStep(k));
        if (c == markedColumn)
            continue;
        markedColumn = c;
        const int x = area.left() + c;
        const int y = area.top() - 2;
        items.push_back(Picture::Polygon{
            QPolygon({QPoint(x - TourMarkHalfWidth, y - TourMarkHeight),
                      QPoint(x + TourMarkHalfWidth, y - TourMarkHeight), QPoint(x, y)}),
            TourColor()});
    }
    return picture;
}

std::optional<QRect> OverviewPlot::ReplayLineRect() const {
    if (replayStep_ < 1 || replayStep_ > shape_.StepCount())
        return std::nullopt;
    const int column = view_.ColumnOf(replayStep_);
    if (column < 0 || column >= Columns())
        return std::nullopt;
    const QRect area = PlotArea();
    return QRect(area.left() + column, area.top(), 1, area.height());
}

OverviewPicture OverviewPlot::Picture() const {
    OverviewPicture picture = StillPicture();
    if (const std::optional<QRect> line = ReplayLineRect())
        picture.items.push_back(OverviewPicture::Fill{*line, ReplayColor()});
    return picture;
}

void OverviewPlot::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    if (still_.size() != size() * ratio) {
        still_ = QPixmap(size() * ratio);
        still_.setDevicePixelRatio(ratio);
        stillValid_ = false;
    }
    if (!stillValid_) {
        QPainter onto(&still_);
        StillPicture().Paint(onto);
        stillValid_ = true;
    }
    QPainter painter(this);
    const QRect r = event->rect();
    painter.drawPixmap(r, still_,
                       QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio)
                           .toAlignedRect());
    if (const std::optional<QRect> line = ReplayLineRect())
        painter.fillRect(*line, ReplayColor());
}

void OverviewPlot::resizeEvent(QResizeEvent* event) {
    // The same stretch of the search stays in view, spread over the new width.
    const int oldColumns = PlotAreaOf(event->oldSize()).width();
    if (event->oldSize().isValid() && oldColumns > 1)
        view_.stepsPerColumn *= static_cast<double>(oldColumns) / Columns();
    else
        view_ = ShapeView::Whole(shape_.StepCount(), Columns());
    view_ = view_.Panned(0, shape_.StepCount(), Columns());
    ViewChanged();
}

// --- What the pointer reads ---

QString OverviewPlot::DescribeColumn(int column) const {
    const std::int32_t steps = shape_.StepCount();
    if (steps == 0 || column < 0 || column >= Columns())
        return {};
    if (view_.stepsPerColumn < 1) {
        const std::int32_t s = view_.StepAt(column, steps);
        return QStringLiteral("Ход %1: длина пути %2").arg(Number(s)).arg(shape_.LengthAt(s));
    }
    const StepSpan span = view_.ColumnSteps(column, steps);
    const LengthRange range = shape_.Range(span);
    const QString lengths = range.low == range.high
                                ? QString::number(range.low)
                                : QStringLiteral("%1–%2").arg(range.low).arg(range.high);
    return QStringLiteral("Ходы %1–%2: длина пути %3")
        .arg(Number(span.first), Number(span.last), lengths);
}

int OverviewPlot::TourNear(int column) const {
    const TourSpan tours =
        ToursInColumns(shape_, view_, column - TourTipReach, column + TourTipReach);
    int nearest = 0;
    int distance = TourTipReach + 1;
    for (int k = tours.first; k <= tours.last; ++k) {
        const int d = std::abs(view_.ColumnOf(shape_.TourStep(k)) - column);
        if (d < distance) {
            nearest = k;
            distance = d;
        }
    }
    return nearest;
}

QString OverviewPlot::TourTip(int column) const {
    const TourSpan tours =
        ToursInColumns(shape_, view_, column - TourTipReach, column + TourTipReach);
    if (tours.Empty())
        return {};
    const int chosen = TourNear(column);
    const QString click =
        QStringLiteral("Щелчок — ход %1 в главном окне").arg(Number(shape_.TourStep(chosen)));
    if (tours.first == tours.last)
        return QStringLiteral("Решение %1 — ход %2\n%3")
            .arg(Number(tours.first), Number(shape_.TourStep(tours.first)), click);
    return QStringLiteral("Решения %1–%2 — ходы %3–%4\n%5")
        .arg(Number(tours.first), Number(tours.last), Number(shape_.TourStep(tours.first)),
             Number(shape_.TourStep(tours.last)), click);
}

bool OverviewPlot::OnTourMarks(QPoint p) const {
    return p.y() <= PlotArea().top() + 2;
}

bool OverviewPlot::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // Only over the marks, which sit above the top line.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = OnTourMarks(help->pos()) ? TourTip(ColumnAt(help->pos().x())) : QString();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
}

// --- The pointer's hands ---

void OverviewPlot::mousePressEvent(QMouseEvent* event) {
    if (shape_.StepCount() == 0)
        return;
    if (event->button() == Qt::LeftButton) {
        drag_ = Drag::Choosing;
        // On a tour's mark, the tour's own step: the column under the pointer may hold
        // thousands of steps, and the tour is only one of them.
        const QPoint p = event->position().toPoint();
        const int tour = OnTourMarks(p) ? TourNear(ColumnAt(p.x())) : 0;
        emit stepChosen(tour > 0 ? shape_.TourStep(tour)
                                 : view_.StepAt(ColumnAt(p.x()), shape_.StepCount()));
    } else if (event->button() == Qt::RightButton) {
        drag_ = Drag::MaybePanning;
        dragStart_ = event->position().toPoint();
        dragStartView_ = view_;
    }
}

void OverviewPlot::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    PointerAt(p);
    if (drag_ == Drag::Choosing && (event->buttons() & Qt::LeftButton)) {
        emit stepChosen(view_.StepAt(ColumnAt(p.x()), shape_.StepCount()));
    } else if (drag_ != Drag::None && drag_ != Drag::Choosing &&
               (event->buttons() & Qt::RightButton)) {
        const int dx = p.x() - dragStart_.x();
        if (drag_ == Drag::MaybePanning && std::abs(dx) >= QApplication::startDragDistance()) {
            drag_ = Drag::Panning;
            setCursor(Qt::ClosedHandCursor);
        }
        if (drag_ == Drag::Panning)
            SetViewByHand(dragStartView_.Panned(dx, shape_.StepCount(), Columns()));
    }
}

void OverviewPlot::mouseReleaseEvent(QMouseEvent* event) {
    // A right click that did not drag opens the menu.
    if (event->button() == Qt::RightButton && drag_ == Drag::MaybePanning && menu_ != nullptr)
        menu_->popup(event->globalPosition().toPoint());
    if (drag_ == Drag::Panning)
        setCursor(Qt::CrossCursor);
    drag_ = Drag::None;
}

void OverviewPlot::contextMenuEvent(QContextMenuEvent* event) {
    // The right button opens the menu on release, once it is clear that it did not drag; the
    // menu key opens it at once.
    if (event->reason() != QContextMenuEvent::Mouse && menu_ != nullptr)
        menu_->popup(mapToGlobal(PlotArea().center()));
    event->accept();
}

void OverviewPlot::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta(); // in eighths of a degree: 120 is one notch
    if (shape_.StepCount() == 0 || delta.isNull()) {
        event->ignore();
        return;
    }
    if (delta.y() != 0) {
        const double at =
            std::clamp(event->position().x() - PlotArea().left(), 0.0, 1.0 * Columns());
        SetViewByHand(view_.Zoomed(std::pow(WheelZoom, delta.y() / 120.0), at, shape_.StepCount(),
                                   Columns()));
    } else {
        SetViewByHand(
            view_.Panned(delta.x() / 120.0 * WheelPanColumns, shape_.StepCount(), Columns()));
    }
    PointerAt(event->position().toPoint());
    event->accept();
}

void OverviewPlot::leaveEvent(QEvent* event) {
    pointerColumn_ = -1;
    emit pointerOverColumn(-1);
    QWidget::leaveEvent(event);
}
