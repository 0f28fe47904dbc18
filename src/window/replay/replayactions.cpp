/*
 * Turns the rows of one table into QActions and their triggers into moves of the replay. A key
 * pressed in a sharing widget is matched in eventFilter, which triggers the action; a trigger from
 * elsewhere arrives at the same handler. That handler asks Works before Perform, because Perform
 * and its helpers dereference the run unchecked. Texts and enabled states are brought up to date
 * by Refresh when the results change and before a key acts; setting a new availability function
 * does not refresh them by itself.
 */
#include "replayactions.h"

#include "run/browse.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <cstddef>

using Action = ReplayControl::Action;

namespace {

constexpr std::array<ReplayActionRow, 10> Table = {{
    {Action::Toggle, "Toggle", "Пауза / продолжить", Qt::Key_Space, false, false},
    {Action::StepBack, "Back", "Ход назад", Qt::Key_Left, true, false},
    {Action::StepForward, "Forward", "Ход вперёд", Qt::Key_Right, false, false},
    {Action::PageBack, "PageBack", "На %1 ходов назад", Qt::Key_PageUp, false, false},
    {Action::PageForward, "PageForward", "На %1 ходов вперёд", Qt::Key_PageDown, false, false},
    {Action::First, "First", "Первый ход", Qt::Key_Home, false, false},
    {Action::Last, "Last", "Последний ход", Qt::Key_End, false, false},
    {Action::PreviousTour, "PreviousTour", "Предыдущее решение", Qt::Key_Up, true, true},
    {Action::NextTour, "NextTour", "Следующее решение", Qt::Key_Down, false, true},
    {Action::AskStep, "GoTo", "Перейти к ходу…", Qt::ControlModifier | Qt::Key_G, true, false},
}};

// Of() and Refresh() index by the Action's value, so a row out of place would run or label the
// wrong action. A row left out is caught too: the array's tenth element would be zeroed, and its
// action, Toggle (0), is not 9. The size check relies on AskStep staying the last enumerator.
constexpr bool InActionOrder() {
    for (std::size_t i = 0; i < Table.size(); ++i)
        if (Table[i].action != static_cast<Action>(i))
            return false;
    return Table.size() == static_cast<std::size_t>(Action::AskStep) + 1;
}
static_assert(InActionOrder(), "one row for each action, in the order of ReplayControl::Action");

} // namespace

const std::array<ReplayActionRow, 10> ReplayActionTable = Table;

// The refusal names %2 before %1, yet AskNumber fills in the highest number first: QString::arg
// replaces the lowest-numbered marker, wherever it stands.
const NumberQuestion GoToStepQuestion = {
    "Перейти к ходу",
    "Номер хода, от 1 до %1:", "«%2» — нет хода с таким номером.\nНомер хода, от 1 до %1:"};

ReplayActions::ReplayActions(ReplayControl& replay, QWidget& home, const QString& prefix)
    : QObject(&replay), replay_(replay), home_(home) {
    for (const ReplayActionRow& row : ReplayActionTable) {
        auto* action = new QAction(this);
        action->setObjectName(prefix + QLatin1String(row.name));
        // The key is shown wherever the action is listed. A widget shortcut never fires where
        // the action lives: the key filters trigger it, so that a key acts only while a widget
        // that shares the keys has the focus, and before that widget's own use of it.
        action->setShortcut(QKeySequence(row.key));
        action->setShortcutContext(Qt::WidgetShortcut);
        // Capturing the row by reference is sound only because the loop runs over the global
        // table, which outlives the actions. Works is asked again here since the enabled state may
        // be older than the run or the availability.
        connect(action, &QAction::triggered, this, [this, &row] {
            if (Works(row))
                Perform(row.action);
        });
        actions_.append(action);
    }
    connect(&replay, &ReplayControl::resultsChanged, this, &ReplayActions::Refresh);
    Refresh();
}

QAction* ReplayActions::Of(Action action) const {
    return actions_.at(static_cast<qsizetype>(action));
}

std::int32_t ReplayActions::Page() const {
    const knight::RecordedRun* run = replay_.Run();
    return knight::ReplayPage(run != nullptr ? run->StepCount() : 0);
}

bool ReplayActions::Works(const ReplayActionRow& row) const {
    const knight::RecordedRun* run = replay_.Run();
    // An unset available_ counts as available. A run without steps works no action, so First may
    // jump to 1 and Last to StepCount without a check.
    return (!available_ || available_()) && run != nullptr && run->StepCount() > 0 &&
           (!row.needsTours || run->TourCount() > 0);
}

void ReplayActions::Refresh() {
    const QString page = QString::number(Page());
    for (std::size_t i = 0; i < ReplayActionTable.size(); ++i) {
        const ReplayActionRow& row = ReplayActionTable[i];
        QAction* action = actions_.at(static_cast<qsizetype>(i));
        QString text = QString::fromUtf8(row.text);
        // Only the page rows hold %1; calling arg on a text without a marker makes Qt print a
        // warning.
        if (text.contains(QLatin1String("%1")))
            text = text.arg(page);
        action->setText(text);
        action->setEnabled(Works(row));
    }
}

void ReplayActions::ShareKeys(QWidget* widget) {
    keyWidgets_.append(widget);
    widget->installEventFilter(this);
    // By the time destroyed is emitted the widget part is gone, so the list holds QObject pointers
    // and the pointer is only compared.
    connect(widget, &QObject::destroyed, this,
            [this](QObject* gone) { keyWidgets_.removeAll(gone); });
}

bool ReplayActions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !keyWidgets_.contains(watched) ||
        (available_ && !available_()))
        return QObject::eventFilter(watched, event);
    QAction* action = ReplayControl::ActionForKey(actions_, *static_cast<QKeyEvent*>(event));
    if (action == nullptr)
        return QObject::eventFilter(watched, event);
    // Availability may have changed with no signal, and the action must not be judged by an old
    // enabled state.
    Refresh();
    // Set only around the trigger, which runs the handler before it returns, so that AskStep can
    // tell a key from a menu or button.
    keySource_ = static_cast<QWidget*>(watched);
    action->trigger();
    keySource_ = nullptr;
    return true;
}

void ReplayActions::Perform(Action action) {
    // Valid only after Works has found a run.
    const knight::RecordedRun& run = *replay_.Run();
    switch (action) {
    case Action::Toggle:
        return replay_.SetRunning(!replay_.IsRunning());
    case Action::StepBack:
        return JumpBy(-1);
    case Action::StepForward:
        return JumpBy(1);
    case Action::PageBack:
        return JumpBy(-Page());
    case Action::PageForward:
        return JumpBy(Page());
    case Action::First:
        return replay_.JumpTo(1);
    case Action::Last:
        return replay_.JumpTo(run.StepCount());
    case Action::PreviousTour:
        if (const auto step = knight::PreviousTourStep(run, replay_.Step()))
            replay_.JumpTo(*step);
        return;
    case Action::NextTour:
        if (const auto step = knight::NextTourStep(run, replay_.Step()))
            replay_.JumpTo(*step);
        return;
    case Action::AskStep:
        return AskStep();
    }
}

void ReplayActions::JumpBy(std::int32_t delta) {
    replay_.JumpTo(knight::ReplayStepBy(replay_.Step(), delta, replay_.Run()->StepCount()));
}

void ReplayActions::AskStep() {
    // Asked from a menu or a button: over the window that has the keyboard, when it is the
    // replay's own.
    QWidget* from = keySource_;
    if (from == nullptr) {
        QWidget* focus = QApplication::focusWidget();
        from = focus != nullptr && focus->window() == home_.window() ? focus : &home_;
    }
    const std::int32_t last = replay_.Run()->StepCount();
    // The parser keeps the limit from when the question was asked, so the answer is checked again
    // on arrival: if 64 steps have become 25 meanwhile, 40 still parses but is then dropped and
    // the replay stays put.
    AskNumber(
        asker_, from, GoToStepQuestion, last, replay_.Step(),
        [last](std::string_view text) { return knight::ParseStepNumber(text, last); },
        [self = QPointer(this)](std::int32_t s) {
            // The run, or the window, may have gone while the dialog was open.
            if (self && self->replay_.Run() != nullptr && s <= self->replay_.Run()->StepCount())
                self->replay_.JumpTo(s);
        });
}
