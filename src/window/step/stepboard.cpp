#include "stepboard.h"

#include "announcer.h"
#include "stepview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

qreal ScaleToFit(QSizeF scene, QSize widget) {
    return std::min(widget.width() / scene.width(), widget.height() / scene.height());
}

} // namespace

StepBoard::StepBoard(QWidget* parent)
    : QWidget(parent), scene_(std::make_unique<StepScene>(picture_, legend_)) {
    setObjectName(QStringLiteral("StepBoard"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QSizeF scene = StepScene::SizeFor(StepScene::LegendPlacement::Below);
    setMinimumSize(static_cast<int>(scene.width() * 0.6), static_cast<int>(scene.height() * 0.6));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("Доска шага поиска"));
    voice_ = new Announcer(this, [this] { return words_; });
}

void StepBoard::Show(const StepView& view) {
    SetPicture(view.picture);
    words_ = view.words;
    words_.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void StepBoard::Tell(bool now) {
    now ? voice_->TellNow() : voice_->Changed();
}

void StepBoard::SetPicture(const StepPicture& picture) {
    const bool otherBoard = picture.board != picture_.board;
    picture_ = picture;
    // A hidden widget hears of its new size only once shown: its legend is placed here too.
    // The still part and the legend's tooltip belong to one board and one placement: they are
    // made anew when either changes, not at every step.
    const StepScene::LegendPlacement legend = placement_.value_or(FittingLegend());
    if (otherBoard || legend != legend_) {
        still_ = QPixmap();
        SetLegend(legend);
    }
    scene_ = std::make_unique<StepScene>(picture_, legend_);
    update();
}

void StepBoard::SetLegend(StepScene::LegendPlacement legend) {
    legend_ = legend;
    // Left out of the picture, the legend is a tooltip away.
    setToolTip(legend == StepScene::LegendPlacement::Hidden ? StepScene::LegendWords(picture_.board)
                                                            : QString());
}

void StepBoard::SetLegendPlacement(std::optional<StepScene::LegendPlacement> placement) {
    placement_ = placement;
    PlaceLegend();
    updateGeometry();
}

StepScene::LegendPlacement StepBoard::FittingLegend() const {
    using P = StepScene::LegendPlacement;
    return ScaleToFit(StepScene::SizeFor(P::Beside), size()) >
                   ScaleToFit(StepScene::SizeFor(P::Below), size())
               ? P::Beside
               : P::Below;
}

void StepBoard::PlaceLegend() {
    const StepScene::LegendPlacement legend = placement_.value_or(FittingLegend());
    if (legend == legend_)
        return;
    SetLegend(legend);
    scene_ = std::make_unique<StepScene>(picture_, legend_);
    still_ = QPixmap(); // the still part is drawn anew at the next paint
    update();
}

qreal StepBoard::Scale() const {
    return ScaleToFit(scene_->Size(), size());
}

QSize StepBoard::PictureSize() const {
    const QSizeF s = scene_->Size() * Scale();
    return {static_cast<int>(std::lround(s.width())), static_cast<int>(std::lround(s.height()))};
}

QRect StepBoard::Squares() const {
    const QRectF squares = scene_->Board();
    return QRectF(QPointF(Corner()) + squares.topLeft() * Scale(), squares.size() * Scale())
        .toRect();
}

QPoint StepBoard::Corner() const {
    const QSize picture = PictureSize();
    return {(width() - picture.width()) / 2, (height() - picture.height()) / 2};
}

QSize StepBoard::sizeHint() const {
    return StepScene::SizeFor(placement_.value_or(StepScene::LegendPlacement::Below)).toSize();
}

void StepBoard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceLegend();
}

void StepBoard::paintEvent(QPaintEvent*) {
    ++paints_;
    const QSize picture = PictureSize();
    const qreal ratio = devicePixelRatioF();
    if (still_.size() != size() * ratio) {
        still_ = QPixmap(size() * ratio);
        still_.setDevicePixelRatio(ratio);
        still_.fill(palette().color(QPalette::Window));
        QPainter onto(&still_);
        onto.translate(Corner());
        scene_->PaintStill(onto, Scale());
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, still_);
    const QPoint corner = Corner();
    painter.translate(corner);
    scene_->PaintStep(painter, Scale());
    if (hasFocus()) { // the picture is the control: its edge shows the focus
        painter.resetTransform();
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(QPointF(corner) + QPointF(1, 1), QSizeF(picture) - QSizeF(2, 2)));
    }
}

void StepBoard::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    const QPointF at = (event->position() - QPointF(Corner())) / Scale();
    for (int jump = 1; jump <= 8; ++jump) {
        // A little more than the mark itself, for a finger on a touch screen or a quick click.
        const QRectF mark = scene_->JumpMark(jump);
        if (!mark.isEmpty() && mark.adjusted(-4, -4, 4, 4).contains(at)) {
            emit jumpClicked(jump);
            return;
        }
    }
}

void StepBoard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void StepBoard::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
