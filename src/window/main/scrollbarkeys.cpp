/*
 * Handles Left and Right on a horizontal scroll bar as single steps, ahead of the bar's own key
 * handling.
 */
#include "scrollbarkeys.h"

#include <QKeyEvent>
#include <QScrollBar>

ScrollBarKeys::ScrollBarKeys(QScrollBar* bar) : QObject(bar) {
}

void ScrollBarKeys::Install(QScrollBar* bar) {
    // The bar is the filter's parent, so it deletes the filter with itself.
    bar->installEventFilter(new ScrollBarKeys(bar));
}

bool ScrollBarKeys::eventFilter(QObject* watched, QEvent* event) {
    auto* bar = static_cast<QScrollBar*>(watched);
    if (event->type() != QEvent::KeyPress || bar->orientation() != Qt::Horizontal)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    // Towards the maximum is to the right, unless the layout runs right to left.
    const bool towardsMaximum = (key == Qt::Key_Right) != bar->isRightToLeft();
    bar->triggerAction(towardsMaximum ? QAbstractSlider::SliderSingleStepAdd
                                      : QAbstractSlider::SliderSingleStepSub);
    // Consuming the key keeps the bar from also moving the thumb its own way.
    return true;
}
