/*
 * Replays a recorded search over a cursor of its own, `step_`, which is 0 until a step is shown.
 * Keys reach the actions through an event filter, and the actions move the cursor through JumpTo,
 * which pauses first; the timer calls Show directly and so keeps running. Both paths end in
 * stepShown. Refresh has to follow each change of the run or of `active_`, because the tour
 * actions use `run_` without a check and count on being disabled when there are no tours.
 */
#include "lessonreplay.h"

#include "lesson/lessonsearch.h"
#include "run/browse.h"
#include "stepwords.h"

#include <QAction>
#include <QInputDialog>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace {

// A page of a lesson's steps: its runs are short, a few hundred to some seventy thousand steps.
constexpr std::int32_t LessonPage = 100;

// `name` becomes the action's object name and is read as Latin-1; `text` is the label and is read
// as UTF-8, being Cyrillic.
struct ActionEntry {
    const char* name;
    const char* text;
};

// In the order of ReplayControl::Action; the keys are the main replay's.
const ActionEntry Entries[] = {
    {"LessonToggle", "Пауза / продолжить"},
    {"LessonBack", "Шаг поиска назад"},
    {"LessonForward", "Шаг поиска вперёд"},
    {"LessonPageBack", "На 100 шагов назад"},
    {"LessonPageForward", "На 100 шагов вперёд"},
    {"LessonFirst", "Первый шаг"},
    {"LessonLast", "Последний шаг"},
    {"LessonPreviousTour", "Предыдущее решение"},
    {"LessonNextTour", "Следующее решение"},
    {"LessonGoTo", "Перейти к шагу…"},
};
// Only the number of rows is checked, and only while AskStep stays the last action; the order must
// be kept by hand, since a row's index is cast to Action.
static_assert(std::size(Entries) == static_cast<std::size_t>(ReplayControl::Action::AskStep) + 1,
              "one entry for each action");

} // namespace

// `pace` is read only during construction: its limits, interval and shortcuts are copied, so later
// changes to them do not carry over. The actions have to be made before `on` connects them, since
// ActionOf looks them up in `actions_`.
LessonReplay::LessonReplay(QWidget& owner, const ReplayControl& pace)
    : ReplayControl(&owner), owner_(owner), minimum_(pace.MinimumInterval()),
      maximum_(pace.MaximumInterval()) {
    timer_.setInterval(pace.Interval());
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (StepCount() > 0)
            Show(knight::ReplayStepBy(step_, 1, StepCount())); // round again, as the main replay
    });
    for (std::size_t i = 0; i < std::size(Entries); ++i) {
        const ActionEntry& entry = Entries[i];
        auto* action = new QAction(QString::fromUtf8(entry.text), this);
        action->setObjectName(QLatin1String(entry.name));
        action->setShortcut(pace.ActionOf(static_cast<Action>(i))->shortcut());
        // The key filter below triggers it, so that the keys act only while the lesson is shown.
        action->setShortcutContext(Qt::WidgetShortcut);
        actions_.append(action);
    }
    const auto on = [this](Action a, auto&& what) {
        connect(ActionOf(a), &QAction::triggered, this, what);
    };
    on(Action::Toggle, [this] { SetRunning(!IsRunning()); });
    on(Action::StepBack, [this] { MoveBy(-1); });
    on(Action::StepForward, [this] { MoveBy(1); });
    on(Action::PageBack, [this] { MoveBy(-LessonPage); });
    on(Action::PageForward, [this] { MoveBy(LessonPage); });
    on(Action::First, [this] { JumpTo(1); });
    on(Action::Last, [this] { JumpTo(StepCount()); });
    // Goes down from the last tour, so that the first hit is the nearest one before the cursor:
    // with tours at steps 40, 90 and 150 and the cursor on 90, it passes 150 and 90 and jumps to
    // 40. Before the first tour nothing moves, and a running replay keeps running.
    on(Action::PreviousTour, [this] {
        const knight::RecordedRun& run = *run_;
        for (std::int32_t k = run.TourCount(); k >= 1; --k)
            if (run.TourStep(k) < step_)
                return JumpTo(run.TourStep(k));
    });
    on(Action::NextTour, [this] {
        const knight::RecordedRun& run = *run_;
        for (std::int32_t k = 1; k <= run.TourCount(); ++k)
            if (run.TourStep(k) > step_)
                return JumpTo(run.TourStep(k));
    });
    // The answer is clamped because an asker set from outside may return any number; no answer
    // leaves the cursor and the timer alone.
    on(Action::AskStep, [this] {
        if (const std::optional<int> s = asker_(step_, StepCount()))
            JumpTo(std::clamp(*s, 1, StepCount()));
    });
    // The default asker. The cursor may still be 0, which is below the dialog's range, so the
    // suggested number is at least 1.
    asker_ = [this](int current, int last) -> std::optional<int> {
        bool ok = false;
        const int s =
            QInputDialog::getInt(&owner_, QStringLiteral("Перейти к шагу"),
                                 QStringLiteral("Номер шага поиска, от 1 до %1:").arg(last),
                                 std::max(current, 1), 1, last, 1, &ok);
        return ok ? std::optional<int>(s) : std::nullopt;
    };
    Refresh();
}

// Defined here because the header only declares LessonRun, and `unique_ptr` needs the complete
// type to delete it.
LessonReplay::~LessonReplay() = default;

// Replacing the run destroys the earlier one, so a pointer got from Run() must not be kept across
// this call. The timer is stopped directly and the signals wait until run, cursor and actions
// agree; runningChanged goes out even if the replay was already paused.
void LessonReplay::Load(knight::BoardShape board, knight::Square start) {
    timer_.stop();
    run_ = std::make_unique<knight::LessonRun>(knight::SearchLesson(board, start));
    step_ = 0;
    Refresh();
    emit runningChanged(false);
    emit resultsChanged();
}

knight::BoardShape LessonReplay::Board() const {
    return run_ ? run_->Shape() : knight::FullBoard;
}

void LessonReplay::SetActive(bool active) {
    active_ = active;
    if (!active)
        SetRunning(false);
    Refresh();
}

void LessonReplay::Refresh() {
    const bool works = active_ && StepCount() > 0;
    const bool tours = works && run_->TourCount() > 0;
    for (QAction* action : std::as_const(actions_))
        action->setEnabled(works);
    ActionOf(Action::PreviousTour)->setEnabled(tours);
    ActionOf(Action::NextTour)->setEnabled(tours);
}

std::int32_t LessonReplay::StepCount() const {
    return run_ ? run_->StepCount() : 0;
}

QAction* LessonReplay::ActionOf(Action action) const {
    return actions_.at(static_cast<qsizetype>(action));
}

// The pointer is dropped when the widget dies, so that a later object at the same address is not
// taken for a sharing widget.
void LessonReplay::ShareKeys(QWidget* widget) {
    keyWidgets_.append(widget);
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this,
            [this](QObject* gone) { keyWidgets_.removeAll(gone); });
}

// Does by hand what shortcuts would do: returning true keeps a matched key from the widget, while
// other keys, and all keys when the lesson is inactive, go on as usual.
bool LessonReplay::eventFilter(QObject* watched, QEvent* event) {
    if (!active_ || event->type() != QEvent::KeyPress || !keyWidgets_.contains(watched))
        return QObject::eventFilter(watched, event);
    if (QAction* action = ActionForKey(actions_, *static_cast<QKeyEvent*>(event))) {
        // Taken even when it does nothing: the main replay's keys must not act on a lesson.
        if (action->isEnabled())
            action->trigger();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void LessonReplay::Show(std::int32_t s) {
    step_ = s;
    emit stepShown(s);
}

// Pauses first, then clamps: in a run of 500 steps, 0 shows step 1 and 900 shows step 500. The
// early return is needed because a clamp to 1..0 is undefined.
void LessonReplay::JumpTo(std::int32_t s) {
    if (StepCount() == 0)
        return;
    SetRunning(false);
    Show(std::clamp(s, 1, StepCount()));
}

void LessonReplay::MoveBy(std::int32_t delta) {
    // Round the run's ends as the main replay does.
    if (StepCount() > 0)
        JumpTo(knight::ReplayStepBy(step_, delta, StepCount()));
}

// Signals only a real change. Starting is refused without steps, but stopping works even then.
void LessonReplay::SetRunning(bool running) {
    if (running == IsRunning() || (running && StepCount() == 0))
        return;
    running ? timer_.start() : timer_.stop();
    emit runningChanged(running);
}

// Clamped before the comparison, so that asking for more than the maximum while already at it
// neither restarts the timer's wait nor emits a signal.
void LessonReplay::SetInterval(int ms) {
    ms = std::clamp(ms, minimum_, maximum_);
    if (ms == timer_.interval())
        return;
    timer_.setInterval(ms);
    emit intervalChanged(ms);
}

QString LessonReplay::StartSquare() const {
    return run_ ? SquareName(run_->Start()) : QString();
}

const knight::RecordedRun* LessonReplay::Run() const {
    return run_.get();
}
