#include "stepboard.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

StepBoard::StepBoard(QWidget* parent)
    : QWidget(parent), scene_(std::make_unique<StepScene>(picture_)) {
    setObjectName(QStringLiteral("StepBoard"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QSizeF scene = scene_->Size();
    setMinimumSize(static_cast<int>(scene.width() * 0.6), static_cast<int>(scene.height() * 0.6));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(QStringLiteral("Доска шага поиска"));
}

void StepBoard::SetPicture(const StepPicture& picture) {
    picture_ = picture;
    scene_ = std::make_unique<StepScene>(picture_);
    update();
}

qreal StepBoard::Scale() const {
    const QSizeF scene = scene_->Size();
    return std::min(width() / scene.width(), height() / scene.height());
}

QSize StepBoard::PictureSize() const {
    const QSizeF s = scene_->Size() * Scale();
    return {static_cast<int>(std::lround(s.width())), static_cast<int>(std::lround(s.height()))};
}

QPoint StepBoard::Corner() const {
    const QSize picture = PictureSize();
    return {(width() - picture.width()) / 2, (height() - picture.height()) / 2};
}

QSize StepBoard::sizeHint() const {
    return scene_->Size().toSize();
}

int StepBoard::heightForWidth(int width) const {
    const QSizeF scene = scene_->Size();
    return static_cast<int>(std::lround(width * scene.height() / scene.width()));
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

void StepBoard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void StepBoard::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
