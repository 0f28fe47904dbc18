/*
 * Shows the tree in a widget that follows the replay, zooms, drags and reports the call under the
 * mouse. What is in sight is held in `left_`, `scale_` and `whole_`, from which Frame is built
 * anew for painting and hit tests alike; wherever `left_` changes it is set to 0 or passed through
 * Clamp. Steps may come faster than they can be shown, so painting them and telling screen readers
 * are put off by single-shot timers. paintEvent keeps the calls as an image and, while its key
 * stands, draws only the stack anew.
 */
#include "treeview.h"

#include "treeaccessible.h"
#include "treecanvas.h"

#include <QAccessible>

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
// A screen reader hears of the call shown at most this often: each time is two events, and a
// replay may show a step every millisecond.
constexpr int TellEveryMs = 250;
// A paint that follows the replay waits this many times what the last one took, so that the
// replay keeps most of the time.
constexpr qint64 PaintShareInverse = 10;
} // namespace

TreeView::TreeView(QWidget* parent) : QWidget(parent) {
    // A static's initialiser runs once, so the factory is installed with the first view and not
    // again with later ones.
    static const bool accessibleAsATree =
        (QAccessible::installFactory(TreeAccessible::Factory), true);
    (void)accessibleAsATree;
    setObjectName(QStringLiteral("TreeView"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(240, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt no longer clears the widget before a paint, so paintEvent has to cover all of it, with a
    // tree or without.
    setAttribute(Qt::WA_OpaquePaintEvent);
    paintLater_.setSingleShot(true);
    connect(&paintLater_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    tellLater_.setSingleShot(true);
    tellLater_.setInterval(TellEveryMs);
    connect(&tellLater_, &QTimer::timeout, this, &TreeView::Tell);
}

void TreeView::SetTree(const knight::SearchTree* tree) {
    tree_ = tree;
    // The key does not name the tree: were the image kept, an equal key would leave the old tree
    // on show.
    calls_ = QImage(); // the next paint draws the new tree's calls
    hovered_ = NoNode;
    movedByUser_.invalidate();
    ShowWhole();
    // The items of the old tree go at once: they must not be read as the new tree's.
    Tell();
}

void TreeView::SetStep(std::int32_t step) {
    marks_.step = step;
    KeepInSight();
    PaintSoon();
    TellSoon();
}

void TreeView::TellSoon() {
    // A running timer is not restarted: steps coming without a pause would otherwise put the
    // telling off for ever.
    if (QAccessible::isActive() && !tellLater_.isActive())
        tellLater_.start();
}

void TreeView::Tell() {
    if (!QAccessible::isActive())
        return;
    if (auto* tree = dynamic_cast<TreeAccessible*>(QAccessible::queryAccessibleInterface(this)))
        tree->Refresh();
}

void TreeView::PaintSoon() {
    if (paintLater_.isActive())
        return;
    // After a paint of 4 ms the next waits until 40 ms have passed: with 15 gone, 25 more. Steps
    // in between share that one paint, which reads the marks when it runs.
    const qint64 waitMs =
        sincePaint_.isValid()
            ? (paintNs_ * PaintShareInverse - sincePaint_.nsecsElapsed()) / 1'000'000
            : 0;
    if (waitMs <= 0)
        update();
    else
        paintLater_.start(static_cast<int>(waitMs));
}

TreeView::CallsKey TreeView::KeyNow() const {
    CallsKey key{size(), devicePixelRatioF(), left_, scale_, marks_.whole, -1};
    // Where a leaf takes a pixel or more, every call begun may change what is drawn; below
    // that, only where the calls made end, to the pixel.
    if (tree_ != nullptr)
        key.frontier = scale_ >= 1 ? tree_->ProgressAt(marks_.step).calls
                                   : std::floor(Frame().X(FrontierUnit(*tree_, marks_.step)));
    return key;
}

void TreeView::SetWhole(bool whole) {
    // Not the same as `whole_`, which says that the whole tree is fitted to the width; this one is
    // about calls not made yet.
    marks_.whole = whole;
    update();
}

double TreeView::FitScale() const {
    const double leaves = tree_ != nullptr ? std::max(tree_->TotalLeaves(), 1) : 1;
    // Scales are divided by, so even a widget no wider than its margins gets one above zero.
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
    // The leaf unit under x stays under it: at scale 4 with `left_` 0, x = 418 is over unit 100; a
    // factor of 1.5 makes the scale 6 and `left_` 100 - 400 / 6 = 33.3.
    const double unit = Frame().Unit(x);
    // A tree of few leaves may fit at more than 120 pixels a leaf, and std::clamp needs an upper
    // bound no less than the lower.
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
    // A call in sight moves nothing: the picture jumps once to centre a call, then stands still
    // until the replay leaves the margins.
    if (x >= TreeFrame::Margin && x <= width() - TreeFrame::Margin)
        return;
    const double shownUnits = (width() - 2 * TreeFrame::Margin) / scale_;
    left_ = tree_->LeavesBefore(n) + tree_->LeafCount(n) / 2.0 - shownUnits / 2;
    Clamp();
}

void TreeView::paintEvent(QPaintEvent*) {
    QElapsedTimer clock;
    clock.start();
    QPainter painter(this);
    if (tree_ == nullptr) {
        painter.fillRect(rect(), treecolours::Background);
        return;
    }
    const TreeFrame frame = Frame();
    if (const CallsKey key = KeyNow(); key != callsKey_ || calls_.isNull()) {
        const qreal ratio = devicePixelRatioF();
        // Made in the screen's own pixels and given their ratio, so that the frame, which is in
        // the widget's units, fits it and stays sharp.
        calls_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        calls_.setDevicePixelRatio(ratio);
        QPainter onImage(&calls_);
        PainterCanvas canvas(onImage);
        PaintTreeCalls(*tree_, frame, marks_, canvas);
        callsKey_ = key;
    }
    painter.drawImage(0, 0, calls_);
    PainterCanvas canvas(painter);
    PaintTreeStack(*tree_, frame, marks_, canvas);
    paintNs_ = clock.nsecsElapsed();
    sincePaint_.start();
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
        // With the whole tree shown there is nowhere to drag to, yet `dragging_` stays set, so the
        // release is not taken for a click.
        if (dragging_ && !whole_) {
            Moved();
            // Measured from the press and not from the last move, so that nothing adds up when
            // Clamp stops the tree at an edge. At scale 6, 60 pixels to the right take `left_`
            // down by 10 units.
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
    // A delta of 120 zooms by 1.2; four of 30 from a finer wheel multiply to the same.
    ZoomAbout(std::pow(1.2, delta / 120.0), event->position().x());
    event->accept();
}

void TreeView::leaveEvent(QEvent*) {
    // No mouse move comes from outside the widget, so the end of the hover is told here, and only
    // if a call was hovered.
    if (hovered_ != NoNode) {
        hovered_ = NoNode;
        emit nodeHovered(NoNode);
    }
}
