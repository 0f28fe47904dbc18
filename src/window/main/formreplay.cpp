/*
 * Adapts the main form to ReplayControl: calls go down to the form, and its signals come back
 * through the constructor's connections. Nothing about the replay is cached here; the step and the
 * run are read from the shared search state at each call.
 */
#include "formreplay.h"

#include "engine/runstate.h"
#include "replayactions.h"
#include "run/searchrun.h"
#include "tform1.h"

// form_ is declared before actions_, so it is already bound when ReplayActions receives *this;
// ActionOf and ShareKeys work only after that.
FormReplay::FormReplay(TForm1& form)
    : ReplayControl(&form), form_(form),
      actions_(new ReplayActions(*this, form, QStringLiteral("Replay"))) {
    connect(&form, &TForm1::replayStepShown, this, &ReplayControl::stepShown);
    connect(&form, &TForm1::replayRunningChanged, this, &ReplayControl::runningChanged);
    connect(&form, &TForm1::replayIntervalChanged, this, &ReplayControl::intervalChanged);
    connect(&form, &TForm1::resultsChanged, this, &ReplayControl::resultsChanged);
}

QAction* FormReplay::ActionOf(Action action) const {
    return actions_->Of(action);
}

void FormReplay::ShareKeys(QWidget* widget) {
    actions_->ShareKeys(widget);
}

std::int32_t FormReplay::Step() const {
    return knight::State.ReplayStep;
}

void FormReplay::JumpTo(std::int32_t s) {
    form_.JumpReplayTo(s);
}

bool FormReplay::IsRunning() const {
    return form_.ReplayRunning();
}

void FormReplay::SetRunning(bool running) {
    form_.SetTimerEnabled(TForm1::Timer::Timer2, running);
}

int FormReplay::Interval() const {
    return form_.ReplayInterval();
}

void FormReplay::SetInterval(int ms) {
    form_.SetReplayInterval(ms);
}

int FormReplay::MinimumInterval() const {
    return form_.MinimumReplayInterval();
}

int FormReplay::MaximumInterval() const {
    return form_.MaximumReplayInterval();
}

QString FormReplay::StartSquare() const {
    return QString::fromStdString(form_.Edit1Text());
}

// Null until a run has finished, so callers must check. The pointer refers to the shared run,
// which the caller does not own.
const knight::RecordedRun* FormReplay::Run() const {
    return knight::HasFinishedRun() ? &knight::MainRun() : nullptr;
}
