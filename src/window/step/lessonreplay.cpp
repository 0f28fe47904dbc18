#include "lessonreplay.h"

#include "lesson/lessonsearch.h"
#include "stepwords.h"

#include <QAction>
#include <QInputDialog>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace {

// A page of a lesson's steps: its runs are short, a few hundred to some seventy thousand steps.
constexpr std::int32_t LessonPage = 100;

struct ActionEntry {
    ReplayControl::Action action;
    const char* name;
    const char* text;
    QKeyCombination key;
};

// The main replay's keys, in the order of ReplayControl::Action.
const ActionEntry Entries[] = {
    {ReplayControl::Action::Toggle, "LessonToggle", "Пауза / продолжить", Qt::Key_Space},
    {ReplayControl::Action::StepBack, "LessonBack", "Шаг поиска назад", Qt::Key_Left},
    {ReplayControl::Action::StepForward, "LessonForward", "Шаг поиска вперёд", Qt::Key_Right},
    {ReplayControl::Action::PageBack, "LessonPageBack", "На 100 шагов назад", Qt::Key_PageUp},
    {ReplayControl::Action::PageForward, "LessonPageForward", "На 100 шагов вперёд",
     Qt::Key_PageDown},
    {ReplayControl::Action::First, "LessonFirst", "Первый шаг", Qt::Key_Home},
    {ReplayControl::Action::Last, "LessonLast", "Последний шаг", Qt::Key_End},
    {ReplayControl::Action::PreviousTour, "LessonPreviousTour", "Предыдущее решение", Qt::Key_Up},
    {ReplayControl::Action::NextTour, "LessonNextTour", "Следующее решение", Qt::Key_Down},
    {ReplayControl::Action::AskStep, "LessonGoTo", "Перейти к шагу…",
     QKeyCombination(Qt::ControlModifier, Qt::Key_G)},
};

} // namespace

struct LessonReplay::Loaded {
    Loaded(knight::BoardShape shape, knight::Square from)
        : board(shape), start(from), run(knight::SearchLesson(shape, from)) {}
    knight::BoardShape board;
    knight::Square start;
    knight::LessonRun run;
};

LessonReplay::LessonReplay(QWidget& owner, const ReplayControl& pace)
    : ReplayControl(&owner), owner_(owner), minimum_(pace.MinimumInterval()),
      maximum_(pace.MaximumInterval()) {
    timer_.setInterval(pace.Interval());
    connect(&timer_, &QTimer::timeout, this, [this] {
        const std::int32_t count = StepCount();
        if (count > 0)
            Show(step_ < count ? step_ + 1 : 1); // round again, as the main replay does
    });
    for (const ActionEntry& entry : Entries) {
        auto* action = new QAction(QString::fromUtf8(entry.text), this);
        action->setObjectName(QLatin1String(entry.name));
        action->setShortcut(QKeySequence(entry.key));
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
    on(Action::PreviousTour, [this] {
        const knight::RecordedRun& run = run_->run;
        for (std::int32_t k = run.TourCount(); k >= 1; --k)
            if (run.TourStep(k) < step_)
                return JumpTo(run.TourStep(k));
    });
    on(Action::NextTour, [this] {
        const knight::RecordedRun& run = run_->run;
        for (std::int32_t k = 1; k <= run.TourCount(); ++k)
            if (run.TourStep(k) > step_)
                return JumpTo(run.TourStep(k));
    });
    on(Action::AskStep, [this] {
        if (const std::optional<int> s = asker_(step_, StepCount()))
            JumpTo(std::clamp(*s, 1, StepCount()));
    });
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

LessonReplay::~LessonReplay() = default;

void LessonReplay::Load(knight::BoardShape board, knight::Square start) {
    timer_.stop();
    run_ = std::make_unique<Loaded>(board, start);
    step_ = 0;
    Refresh();
    emit runningChanged(false);
    emit resultsChanged();
}

knight::BoardShape LessonReplay::Board() const {
    return run_ ? run_->board : knight::FullBoard;
}

void LessonReplay::SetActive(bool active) {
    active_ = active;
    if (!active)
        SetRunning(false);
    Refresh();
}

void LessonReplay::Refresh() {
    const bool works = active_ && StepCount() > 0;
    const bool tours = works && run_->run.TourCount() > 0;
    for (QAction* action : std::as_const(actions_))
        action->setEnabled(works);
    ActionOf(Action::PreviousTour)->setEnabled(tours);
    ActionOf(Action::NextTour)->setEnabled(tours);
}

std::int32_t LessonReplay::StepCount() const {
    return run_ ? run_->run.StepCount() : 0;
}

QAction* LessonReplay::ActionOf(Action action) const {
    return actions_.at(static_cast<qsizetype>(action));
}

void LessonReplay::ShareKeys(QWidget* widget) {
    keyWidgets_.append(widget);
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this,
            [this](QObject* gone) { keyWidgets_.removeAll(gone); });
}

bool LessonReplay::eventFilter(QObject* watched, QEvent* event) {
    if (!active_ || event->type() != QEvent::KeyPress || !keyWidgets_.contains(watched))
        return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    Qt::KeyboardModifiers modifiers = key.modifiers();
    modifiers.setFlag(Qt::KeypadModifier, false);
    const QKeySequence pressed(QKeyCombination(modifiers, static_cast<Qt::Key>(key.key())));
    for (QAction* action : std::as_const(actions_))
        if (action->shortcut() == pressed) {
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

void LessonReplay::JumpTo(std::int32_t s) {
    if (StepCount() == 0)
        return;
    SetRunning(false);
    Show(std::clamp(s, 1, StepCount()));
}

void LessonReplay::MoveBy(std::int32_t delta) {
    const std::int32_t count = StepCount();
    if (count == 0)
        return;
    // Round the run's ends as the main replay does; nothing shown yet starts before step 1 going
    // forward and after the last step going back.
    const std::int64_t from = step_ != 0 ? step_ : delta > 0 ? 0 : count + 1;
    JumpTo(static_cast<std::int32_t>(((from - 1 + delta) % count + count) % count + 1));
}

void LessonReplay::SetRunning(bool running) {
    if (running == IsRunning() || (running && StepCount() == 0))
        return;
    running ? timer_.start() : timer_.stop();
    emit runningChanged(running);
}

void LessonReplay::SetInterval(int ms) {
    ms = std::clamp(ms, minimum_, maximum_);
    if (ms == timer_.interval())
        return;
    timer_.setInterval(ms);
    emit intervalChanged(ms);
}

QString LessonReplay::StartSquare() const {
    return run_ ? SquareName(run_->start) : QString();
}

const knight::RecordedRun* LessonReplay::Run() const {
    return run_ ? &run_->run : nullptr;
}
