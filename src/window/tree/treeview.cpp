#include "treeview.h"

#include "treecanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using knight::NoNode;
using knight::TreeNode;

namespace {
constexpr double LargestScale = 120; // pixels a leaf takes at the closest zoom
constexpr double ZoomStep = 1.5;     // Ctrl+Plus, Ctrl+Minus
constexpr int DragPixels = 4;        // a press that moves less is a click
// For so long after the user moved the tree, the view leaves it where it is.
constexpr qint64 UserMoveHoldMs = 3000;
} // namespace

TreeView::TreeView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TreeView"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(240, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TreeView::SetTree(const knight::SearchTree* tree) {
    tree_ = tree;
    hovered_ = NoNode;
    movedByUser_.invalidate();
    ShowWhole();
}

void TreeView::SetStep(std::int32_t step) {
    marks_.step = step;
    KeepInSight();
    update();
}

void TreeView::SetWhole(bool whole) {
    marks_.whole = whole;
    update();
}

double TreeView::FitScale() const {
    const double leaves = tree_ != nullptr ? std::max(tree_->TotalLeaves(), 1) : 1;
    return std::max(1e-9, (width() - 2 * TreeFrame::Margin) / leaves);
}

TreeFrame TreeView::Frame() const {
    TreeFrame frame;
    frame.size = size();
    frame.left = left_;
    frame.scale = scale_;
    frame.height = tree_ != nullptr ? std::max(tree_->Height(), 1) : 1;
    return frame;
}

TreeNode TreeView::NodeAt(QPoint point) const {
    return tree_ != nullptr ? NodeAtPoint(*tree_, Frame(), marks_, point) : NoNode;
}

QPointF TreeView::CentreOf(TreeNode n) const {
    return NodeCentre(*tree_, Frame(), n);
}

void TreeView::ShowWhole() {
    whole_ = true;
    scale_ = FitScale();
    left_ = 0;
    update();
}

void TreeView::ZoomIn() {
    Moved();
    ZoomAbout(ZoomStep, width() / 2.0);
}

void TreeView::ZoomOut() {
    Moved();
    ZoomAbout(1 / ZoomStep, width() / 2.0);
}

void TreeView::ZoomAbout(double factor, qreal x) {
    const double unit = Frame().Unit(x);
    scale_ = std::clamp(scale_ * factor, FitScale(), std::max(LargestScale, FitScale()));
    left_ = unit - (x - TreeFrame::Margin) / scale_;
    whole_ = scale_ <= FitScale();
    Clamp();
    update();
}

void TreeView::Clamp() {
    if (tree_ == nullptr || whole_) {
        left_ = 0;
        return;
    }
    const double shown = (width() - 2 * TreeFrame::Margin) / scale_;
    left_ = std::clamp(left_, 0.0, std::max(0.0, tree_->TotalLeaves() - shown));
}

void TreeView::Moved() {
    movedByUser_.start();
}

void TreeView::KeepInSight() {
    if (tree_ == nullptr || whole_ || marks_.step <= 0 || marks_.step > tree_->StepCount())
        return;
    if (movedByUser_.isValid() && movedByUser_.elapsed() < UserMoveHoldMs)
        return;
    const knight::TreeStep shown = tree_->At(marks_.step);
    const TreeNode n = shown.retreat && shown.returnedTo != NoNode ? shown.returnedTo : shown.node;
    if (n == NoNode)
        return;
    const qreal x = CentreOf(n).x();
    if (x >= TreeFrame::Margin && x <= width() - TreeFrame::Margin)
        return;
    const double shownUnits = (width() - 2 * TreeFrame::Margin) / scale_;
    left_ = tree_->LeavesBefore(n) + tree_->LeafCount(n) / 2.0 - shownUnits / 2;
    Clamp();
}

void TreeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PainterCanvas canvas(painter);
    if (tree_ == nullptr) {
        canvas.Rect(rect(), treecolours::Background);
        return;
    }
    PaintTree(*tree_, Frame(), marks_, canvas);
}

void TreeView::resizeEvent(QResizeEvent*) {
    if (whole_)
        scale_ = FitScale();
    else
        scale_ = std::max(scale_, FitScale());
    Clamp();
}

void TreeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressed_ = true;
    dragging_ = false;
    pressedAt_ = event->position().toPoint();
    pressedLeft_ = left_;
}

void TreeView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (pressed_ && (event->buttons() & Qt::LeftButton)) {
        if (!dragging_ && (at - pressedAt_).manhattanLength() >= DragPixels)
            dragging_ = true;
        if (dragging_ && !whole_) {
            Moved();
            left_ = pressedLeft_ - (at.x() - pressedAt_.x()) / scale_;
            Clamp();
            update();
        }
        return;
    }
    const TreeNode n = NodeAt(at);
    if (n != hovered_) {
        hovered_ = n;
        emit nodeHovered(n);
    }
    if (n != NoNode)
        QToolTip::showText(event->globalPosition().toPoint(), DescribeNode(*tree_, n), this);
    else
        QToolTip::hideText();
}

void TreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    if (dragging_)
        return;
    const TreeNode n = NodeAt(event->position().toPoint());
    if (n != NoNode)
        emit nodeChosen(n);
}

void TreeView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0 || tree_ == nullptr)
        return;
    Moved();
    ZoomAbout(std::pow(1.2, delta / 120.0), event->position().x());
    event->accept();
}

void TreeView::leaveEvent(QEvent*) {
    if (hovered_ != NoNode) {
        hovered_ = NoNode;
        emit nodeHovered(NoNode);
    }
}
