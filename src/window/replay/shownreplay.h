// The replay a window shows, when it can show one of several (the main run or a lesson): one
// ReplayControl that forwards every call to the replay shown now and passes on its signals
// alone, so that the window and its stops follow one replay and never ask which.
#pragma once

#include "replaycontrol.h"

#include <QMetaObject>

#include <vector>

class ShownReplay final : public ReplayControl {
    Q_OBJECT

public:
    // Shows `first` until told otherwise; owned by `parent`.
    ShownReplay(QObject* parent, ReplayControl& first);

    // From now on forwards to `replay`, and says so as a change of results.
    void Show(ReplayControl& replay);
    ReplayControl& Target() const { return *target_; }

    QAction* ActionOf(Action action) const override { return target_->ActionOf(action); }
    // Both replays keep the keys they were given: a widget's keys go to the replay shown by
    // way of the replays' own filters.
    void ShareKeys(QWidget* widget) override { target_->ShareKeys(widget); }
    std::int32_t Step() const override { return target_->Step(); }
    void JumpTo(std::int32_t s) override { target_->JumpTo(s); }
    bool IsRunning() const override { return target_->IsRunning(); }
    void SetRunning(bool running) override { target_->SetRunning(running); }
    int Interval() const override { return target_->Interval(); }
    void SetInterval(int ms) override { target_->SetInterval(ms); }
    int MinimumInterval() const override { return target_->MinimumInterval(); }
    int MaximumInterval() const override { return target_->MaximumInterval(); }
    QString StartSquare() const override { return target_->StartSquare(); }
    const knight::RecordedRun* Run() const override { return target_->Run(); }

signals:
    // One of the shown replay's actions changed whether it works.
    void actionsChanged();

private:
    void Follow();

    ReplayControl* target_;
    std::vector<QMetaObject::Connection> following_;
};
