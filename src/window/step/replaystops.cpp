#include "replaystops.h"

#include "replaycontrol.h"
#include "run/browse.h"

#include <QAction>
#include <QCheckBox>
#include <QWidget>

#include <algorithm>

namespace {

QCheckBox* NewBox(QWidget& window, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, &window);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(text);
    // Tab reaches it; a click leaves the focus where it was, on the board, where the keys act.
    box->setFocusPolicy(Qt::TabFocus);
    return box;
}

QAction* NewSpeedAction(QWidget& window, const char* name, const QString& text, Qt::Key key) {
    auto* action = new QAction(text, &window);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts({QKeySequence(key), QKeySequence(Qt::KeypadModifier | key)});
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    return action;
}

} // namespace

ReplayStops::ReplayStops(QWidget& window, ReplayControl& replay)
    : QObject(&window), window_(window), replay_(&replay),
      retreats_(NewBox(window, "StopAtRetreats", QStringLiteral("Останавливаться на возвратах"))),
      tours_(NewBox(window, "StopAtTours", QStringLiteral("Останавливаться на решениях"))),
      faster_(
          NewSpeedAction(window, "ReplayFaster", QStringLiteral("Повтор быстрее"), Qt::Key_Plus)),
      slower_(NewSpeedAction(window, "ReplaySlower", QStringLiteral("Повтор медленнее"),
                             Qt::Key_Minus)) {
    retreats_->setToolTip(QStringLiteral("Повтор встанет на паузу на следующем шаге назад"));
    tours_->setToolTip(QStringLiteral("Повтор встанет на паузу на следующем найденном решении"));
    connect(&replay, &ReplayControl::stepShown, this, &ReplayStops::StepShown);
    connect(faster_, &QAction::triggered, this, [this] { ChangeSpeed(true); });
    connect(slower_, &QAction::triggered, this, [this] { ChangeSpeed(false); });
}

bool ReplayStops::IsRetreat(const knight::RecordedRun& run, std::int32_t s) {
    return run.IsRetreat(s);
}

bool ReplayStops::IsTour(const knight::RecordedRun& run, std::int32_t s) {
    return run.PathLength(s) == run.Shape().Squares();
}

void ReplayStops::StepShown(int step) {
    // Only a running replay stops: a step the user moved to by hand is paused already. Only
    // while the boxes can be seen: a closed window must not stop the replay unseen.
    const knight::RecordedRun* run = replay_->Run();
    if (!replay_->IsRunning() || !window_.isVisible() || run == nullptr || step < 1 ||
        step > run->StepCount())
        return;
    if ((retreats_->isChecked() && IsRetreat(*run, step)) ||
        (tours_->isChecked() && IsTour(*run, step))) {
        replay_->SetRunning(false);
        emit stopped(step);
    }
}

void ReplayStops::ChangeSpeed(bool faster) {
    // Along the ladder of round speeds, so that a few presses each way come back exactly to
    // where they began.
    const int now = replay_->Interval();
    const int next = faster ? knight::FasterReplayInterval(now) : knight::SlowerReplayInterval(now);
    replay_->SetInterval(std::clamp(next, replay_->MinimumInterval(), replay_->MaximumInterval()));
}
