#include "focusring.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWidget>

#include <algorithm>

namespace {

// Paints the cells as the standard delegate does, without the focus mark of the current cell.
class CellsWithoutFocus : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

} // namespace

FocusRing::FocusRing(QWidget* control) : QObject(control) {
}

void FocusRing::Install(QWidget* control) {
    control->installEventFilter(new FocusRing(control));
    if (auto* view = qobject_cast<QAbstractItemView*>(control))
        view->setItemDelegate(new CellsWithoutFocus(view));
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    auto* control = static_cast<QWidget*>(watched);
    if (event->type() != QEvent::Paint || !control->hasFocus())
        return false;
    // The control paints itself first, then the ring goes over the outer edge of what it drew.
    // A focus change repaints the control, so the ring comes and goes with the focus.
    watched->event(event);
    const auto* frame = qobject_cast<QFrame*>(control);
    const int width = std::max(frame != nullptr ? frame->frameWidth() : 0, 1);
    const QRect r = control->rect();
    const QColor colour = control->palette().color(QPalette::Highlight);
    QPainter painter(control);
    painter.fillRect(r.left(), r.top(), r.width(), width, colour);
    painter.fillRect(r.left(), r.bottom() - width + 1, r.width(), width, colour);
    painter.fillRect(r.left(), r.top(), width, r.height(), colour);
    painter.fillRect(r.right() - width + 1, r.top(), width, r.height(), colour);
    return true;
}
