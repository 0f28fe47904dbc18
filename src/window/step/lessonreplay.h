// The replay of a lesson run: a search on a small board that the step window makes and shows on
// its own, beside the main window's replay. It is a cursor and a timer; its actions are the
// replay table's, with the main replay's keys, texts and rules, and its pace starts as the main
// replay's, so that the step window drives a lesson exactly as it drives the main run, and the
// main window's replay never moves for it.
#pragma once

#include "numberquestion.h"
#include "replaycontrol.h"

#include "run/recordedrun.h"

#include <QTimer>

#include <memory>

#include "lesson/strategy.h"

class ReplayActions;

class LessonReplay final : public ReplayControl {
    Q_OBJECT

public:
    // A replay with no run yet, whose dialogs belong to `owner`; its pace starts as `pace`'s.
    LessonReplay(QWidget& owner, const ReplayControl& pace);
    ~LessonReplay() override;

    // Searches `board` from `start` with `strategy` and shows nothing yet; `start` must lie on
    // `board`.
    void Load(knight::BoardShape board, knight::Square start,
              const knight::Strategy& strategy = {});
    knight::BoardShape Board() const;
    const knight::Strategy& StrategyOf() const { return strategy_; }

    // Whether its actions and keys work: only while the window shows this replay.
    void SetActive(bool active);
    bool IsActive() const { return active_; }

    // Replaces the go-to dialog; a test puts its scripted answers here.
    void SetAsker(NumberAsker asker);

    QAction* ActionOf(Action action) const override;
    void ShareKeys(QWidget* widget) override;
    std::int32_t Step() const override { return step_; }
    void JumpTo(std::int32_t s) override;
    bool IsRunning() const override { return timer_.isActive(); }
    void SetRunning(bool running) override;
    int Interval() const override { return timer_.interval(); }
    void SetInterval(int ms) override;
    int MinimumInterval() const override { return minimum_; }
    int MaximumInterval() const override { return maximum_; }
    QString StartSquare() const override;
    const knight::RecordedRun* Run() const override;

private:
    void Show(std::int32_t s); // as a tick shows it
    std::int32_t StepCount() const;

    // A lesson with the fixed order, or the run of another strategy.
    std::unique_ptr<knight::RecordedRun> run_;
    knight::Square start_;
    knight::Strategy strategy_;
    std::int32_t step_ = 0;
    QTimer timer_;
    int minimum_;
    int maximum_;
    bool active_ = false;
    ReplayActions* actions_ = nullptr;
};
