#include "eventpacer.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

// The kinds that follow an object's content, and may come in thousands.
bool Paced(QAccessible::Event type) {
    switch (type) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::TextAttributeChanged:
    case QAccessible::TextColumnChanged:
    case QAccessible::ValueChanged:
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::TableModelChanged:
    case QAccessible::VisibleDataChanged:
    case QAccessible::Selection:
    case QAccessible::SelectionAdd:
    case QAccessible::SelectionRemove:
    case QAccessible::SelectionWithin:
    case QAccessible::LocationChanged:
    case QAccessible::ObjectReorder:
        return true;
    default:
        return false;
    }
}

// One object's second: when it began, how many events it has sent in it, and what it still
// owes a screen reader when it is over.
struct Budget {
    QPointer<QObject> object;
    QElapsedTimer second;
    int sent = 0;
    bool nameOwed = false;
    bool descriptionOwed = false;
    bool valueOwed = false;
    bool focusOwed = false; // on the object's focused child as it is then
};

class Pacer {
public:
    static Pacer& Instance() {
        static Pacer pacer;
        return pacer;
    }

    void Install() {
        if (installed_)
            return;
        installed_ = true;
        next_ = QAccessible::installUpdateHandler(&Pacer::Handle);
        // The application's, so that it goes with the application's thread and not at exit.
        flush_ = new QTimer(QCoreApplication::instance());
        flush_->setInterval(100);
        QObject::connect(flush_, &QTimer::timeout, [this] { Flush(); });
    }

    void Mute(QObject* object, QAccessible::Event type) {
        muted_.insert({object, type});
        QObject::connect(object, &QObject::destroyed, [this, object, type] {
            muted_.remove({object, type});
        });
    }

private:
    static void Handle(QAccessibleEvent* event) { Instance().Take(event); }

    void Take(QAccessibleEvent* event) {
        QObject* object = event->object();
        if (muted_.contains({object, event->type()}))
            return;
        const bool focus = event->type() == QAccessible::Focus;
        if (focus && object != nullptr && object->isWidgetType() &&
            !static_cast<QWidget*>(object)->hasFocus())
            return;
        // A focused list whose current row follows a replay moves its focus at every step.
        const bool pacedFocus = focus && event->child() >= 0;
        if (object == nullptr || !(Paced(event->type()) || pacedFocus)) {
            Pass(event);
            return;
        }
        // What an object says of itself (its name, its description) has a budget of its own:
        // a grid whose cells change by the hundred must still be able to say which step it shows.
        const bool voice = event->type() == QAccessible::NameChanged ||
                           event->type() == QAccessible::DescriptionChanged || pacedFocus;
        Budget& budget = budgets_[{object, voice}];
        if (budget.object.isNull()) { // new, or a dead object's address used again
            budget = Budget{};
            budget.object = object;
        }
        if (!budget.second.isValid() || budget.second.hasExpired(1000)) {
            budget.second.start();
            budget.sent = 0;
        }
        if (budget.sent < eventpacer::EventsPerSecond) {
            ++budget.sent;
            Pass(event);
            return;
        }
        budget.nameOwed |= event->type() == QAccessible::NameChanged;
        budget.descriptionOwed |= event->type() == QAccessible::DescriptionChanged;
        budget.valueOwed |= event->type() == QAccessible::ValueChanged;
        budget.focusOwed |= pacedFocus;
        if (flush_ != nullptr && !flush_->isActive())
            flush_->start();
    }

    // Sends what the objects whose second is over still owe, and forgets the others.
    void Flush() {
        bool owing = false;
        for (auto it = budgets_.begin(); it != budgets_.end();) {
            Budget& budget = it.value();
            if (budget.object.isNull() || budget.second.hasExpired(1000)) {
                QObject* object = budget.object.data();
                const Budget owed = budget;
                it = budgets_.erase(it);
                if (object != nullptr)
                    SendOwed(object, owed);
                continue;
            }
            owing |=
                budget.nameOwed || budget.descriptionOwed || budget.valueOwed || budget.focusOwed;
            ++it;
        }
        if (!owing)
            flush_->stop();
    }

    void SendOwed(QObject* object, const Budget& owed) {
        if (owed.nameOwed) {
            QAccessibleEvent event(object, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        if (owed.descriptionOwed) {
            QAccessibleEvent event(object, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
        }
        if (owed.focusOwed && object->isWidgetType() && static_cast<QWidget*>(object)->hasFocus()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
            QAccessibleInterface* child =
                accessible != nullptr ? accessible->focusChild() : nullptr;
            if (child != nullptr) {
                QAccessibleEvent event(object, QAccessible::Focus);
                event.setChild(accessible->indexOfChild(child));
                QAccessible::updateAccessibility(&event);
            }
        }
        if (owed.valueOwed) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
            if (accessible != nullptr && accessible->valueInterface() != nullptr) {
                QAccessibleValueChangeEvent event(object,
                                                  accessible->valueInterface()->currentValue());
                QAccessible::updateAccessibility(&event);
            }
        }
    }

    // Hands the event on: to the handler that was there before, or to the platform, which only
    // takes events when no handler is installed. The table's own bookkeeping of a model change
    // has been done before the event reached here, so that a second round must not do it again:
    // it goes on as a change of data, which changes nothing in that bookkeeping.
    void Pass(QAccessibleEvent* event) {
        if (next_ != nullptr) {
            next_(event);
            return;
        }
        QAccessible::installUpdateHandler(nullptr);
        if (event->type() == QAccessible::TableModelChanged) {
            auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
            QAccessibleTableModelChangeEvent data(event->object(),
                                                  QAccessibleTableModelChangeEvent::DataChanged);
            data.setFirstRow(change->firstRow());
            data.setLastRow(change->lastRow());
            data.setFirstColumn(change->firstColumn());
            data.setLastColumn(change->lastColumn());
            QAccessible::updateAccessibility(&data);
        } else {
            QAccessible::updateAccessibility(event);
        }
        QAccessible::installUpdateHandler(&Pacer::Handle);
    }

    bool installed_ = false;
    QAccessible::UpdateHandler next_ = nullptr;
    QHash<std::pair<QObject*, bool>, Budget> budgets_;
    QSet<std::pair<QObject*, QAccessible::Event>> muted_;
    QPointer<QTimer> flush_;
};

} // namespace

void eventpacer::Install() {
    Pacer::Instance().Install();
}

void eventpacer::Mute(QObject* object, QAccessible::Event type) {
    Pacer::Instance().Mute(object, type);
}
