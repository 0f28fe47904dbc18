/*
 * Plays a recorded search with a step counter and a timer. Load makes the run and sets the counter
 * to 0, before the first step; from then on ticks and JumpTo move it through Show, which stores
 * the step and emits stepShown. Without a run the step count is 0, and ticks, jumps and starting
 * do nothing.
 */
#include "lessonreplay.h"

#include "lesson/lessonsearch.h"
#include "lesson/strategyrun.h"
#include "replayactions.h"
#include "run/browse.h"
#include "stepwords.h"

#include <QWidget>

#include <algorithm>

// The limits and the interval are copied from `pace` once; its later changes do not reach this
// replay.
LessonReplay::LessonReplay(QWidget& owner, const ReplayControl& pace)
    : ReplayControl(&owner), minimum_(pace.MinimumInterval()), maximum_(pace.MaximumInterval()) {
    timer_.setInterval(pace.Interval());
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (StepCount() > 0)
            Show(knight::ReplayStepBy(step_, 1, StepCount())); // round again, as the main replay
    });
    actions_ = new ReplayActions(*this, owner, QStringLiteral("Lesson"));
    // The callback reads active_ afresh, so SetActive only has to change the flag and refresh the
    // actions.
    actions_->SetAvailable([this] { return active_; });
    actions_->Refresh();
}

LessonReplay::~LessonReplay() = default;

void LessonReplay::Load(knight::BoardShape board, knight::Square start,
                        const knight::Strategy& strategy) {
    // The timer is stopped directly and runningChanged follows below, so that listeners already
    // find the new run and step 0.
    timer_.stop();
    // The fixed order is the program's own lesson search, as lean as a run can be kept.
    if (strategy.kind == knight::StrategyKind::FixedOrder)
        run_ = std::make_unique<knight::LessonRun>(knight::SearchLesson(board, start));
    else
        run_ = std::make_unique<knight::StrategyRun>(
            knight::SearchStrategyRun(board, start, strategy));
    start_ = start;
    strategy_ = strategy;
    step_ = 0;
    emit runningChanged(false);
    emit resultsChanged(); // which takes the actions to the new run
}

knight::BoardShape LessonReplay::Board() const {
    return run_ ? run_->Shape() : knight::FullBoard;
}

// Deactivating also stops the timer; activating does not start it again.
void LessonReplay::SetActive(bool active) {
    active_ = active;
    if (!active)
        SetRunning(false);
    actions_->Refresh();
}

void LessonReplay::SetAsker(NumberAsker asker) {
    actions_->SetNumberAsker(std::move(asker));
}

std::int32_t LessonReplay::StepCount() const {
    return run_ ? run_->StepCount() : 0;
}

QAction* LessonReplay::ActionOf(Action action) const {
    return actions_->Of(action);
}

void LessonReplay::ShareKeys(QWidget* widget) {
    actions_->ShareKeys(widget);
}

void LessonReplay::Show(std::int32_t s) {
    step_ = s;
    emit stepShown(s);
}

void LessonReplay::JumpTo(std::int32_t s) {
    // This must come before the clamp, which is undefined when its upper bound 0 lies below its
    // lower bound 1.
    if (StepCount() == 0)
        return;
    SetRunning(false);
    // With 40 steps, 0 becomes 1 and 99 becomes 40.
    Show(std::clamp(s, 1, StepCount()));
}

void LessonReplay::SetRunning(bool running) {
    if (running == IsRunning() || (running && StepCount() == 0))
        return;
    running ? timer_.start() : timer_.stop();
    emit runningChanged(running);
}

void LessonReplay::SetInterval(int ms) {
    ms = std::clamp(ms, minimum_, maximum_);
    // Compared after clamping, so asking for more than the maximum while at the maximum emits
    // nothing.
    if (ms == timer_.interval())
        return;
    timer_.setInterval(ms);
    emit intervalChanged(ms);
}

QString LessonReplay::StartSquare() const {
    return run_ ? SquareName(start_) : QString();
}

// The replay keeps ownership: the pointer is null before the first Load, and the next Load deletes
// the run it points to.
const knight::RecordedRun* LessonReplay::Run() const {
    return run_.get();
}
