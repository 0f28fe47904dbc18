// The replay of a lesson run: a search on a small board that the step window makes and shows on
// its own, beside the main window's replay. It offers the same actions, keys and pace as the
// main replay, over its own cursor, so that the step window drives a lesson exactly as it drives
// the main run, and the main window's replay never moves for it.
#pragma once

#include "replaycontrol.h"

#include "run/recordedrun.h"

#include <QList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace knight {
class LessonRun;
}

class LessonReplay final : public ReplayControl {
    Q_OBJECT

public:
    // A replay with no run yet, whose dialogs belong to `owner`; its pace starts as `pace`'s,
    // and its keys are `pace`'s.
    LessonReplay(QWidget& owner, const ReplayControl& pace);
    ~LessonReplay() override;

    // Searches `board` from `start` and shows nothing yet; `start` must lie on `board`.
    void Load(knight::BoardShape board, knight::Square start);
    knight::BoardShape Board() const;

    // Whether its actions and keys work: only while the window shows this replay.
    void SetActive(bool active);
    bool IsActive() const { return active_; }

    // Asks for a step's number; a test puts its own answer here.
    using Asker = std::function<std::optional<int>(int current, int last)>;
    void SetAsker(Asker asker) { asker_ = std::move(asker); }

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(std::int32_t s); // as a tick shows it
    void MoveBy(std::int32_t delta);
    void Refresh(); // which actions work now
    std::int32_t StepCount() const;

    QWidget& owner_;
    std::unique_ptr<knight::LessonRun> run_;
    std::int32_t step_ = 0;
    QTimer timer_;
    int minimum_;
    int maximum_;
    bool active_ = false;
    QList<QAction*> actions_; // in the order of Action
    QList<QObject*> keyWidgets_;
    Asker asker_;
};
