/*
 * Ties a list's current row to the keyboard focus. An event filter sets the row when the focus
 * comes and clears it when the focus goes; in between, Follow moves it with the highlight.
 */
#include "listfocus.h"

#include <QEvent>
#include <QItemSelectionModel>

namespace {

class Watcher : public QObject {
public:
    Watcher(QListWidget* list, std::function<int()> highlighted)
        : QObject(list), list_(list), highlighted_(std::move(highlighted)) {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == list_ && event->type() == QEvent::FocusIn)
            listfocus::Follow(list_, highlighted_());
        else if (watched == list_ && event->type() == QEvent::FocusOut)
            list_->selectionModel()->clearCurrentIndex();
        // The filter only watches: the base class returns false, so the list still handles its own
        // focus events.
        return QObject::eventFilter(watched, event);
    }

private:
    QListWidget* list_;
    std::function<int()> highlighted_;
};

} // namespace

void listfocus::Install(QListWidget* list, std::function<int()> highlighted) {
    new Watcher(list, std::move(highlighted));
}

void listfocus::Follow(QListWidget* list, int row) {
    if (!list->hasFocus())
        return;
    // NoUpdate moves the current row without touching the selection.
    if (row >= 0)
        list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
    else
        list->selectionModel()->clearCurrentIndex();
}
