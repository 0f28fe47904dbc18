// Stops for a lesson: two check boxes that pause the replay by itself at the next retreat or the
// next tour found, whatever its speed, and Plus and Minus that move the replay's speed one rung
// along its ladder of round speeds (1, 2, 5, 10 … 5000 ms a step). The stops look at every step the
// replay shows, not at what the window draws: the window draws at most once a frame, and a stop
// must not pass a step it did not draw.
#pragma once

#include "run/recordedrun.h"

#include <QObject>

#include <cstdint>

class QAction;
class QCheckBox;
class QWidget;
class ReplayControl;

class ReplayStops : public QObject {
    Q_OBJECT

public:
    // The stops of `replay` while `window` is on screen, with their check boxes and keys in
    // `window`, which owns them and places the boxes.
    ReplayStops(QWidget& window, ReplayControl& replay);

    // «Останавливаться на возвратах» (StopAtRetreats) and «Останавливаться на решениях»
    // (StopAtTours), unchecked at first.
    QCheckBox* RetreatBox() const { return retreats_; }
    QCheckBox* TourBox() const { return tours_; }
    // Plus and Minus, the main keyboard's and the keypad's: one rung along the ladder,
    // within the main window's speed control.
    QAction* FasterAction() const { return faster_; }
    QAction* SlowerAction() const { return slower_; }

    // Whether step s (1..StepCount of `run`) backs out of a square, or completes a tour. From
    // the snapshots of s and s - 1 alone.
    static bool IsRetreat(const knight::RecordedRun& run, std::int32_t s);
    static bool IsTour(const knight::RecordedRun& run, std::int32_t s);

signals:
    // The replay was paused at `step` because a stop asked for it.
    void stopped(int step);

private:
    void StepShown(int step);
    void ChangeSpeed(bool faster);

    QWidget& window_;
    ReplayControl* replay_;
    QCheckBox* retreats_;
    QCheckBox* tours_;
    QAction* faster_;
    QAction* slower_;
};
