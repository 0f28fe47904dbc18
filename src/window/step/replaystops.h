// Stops for a lesson: check boxes that pause the replay by itself at the next retreat, the next
// tour found, the next step that leaves the knight on a chosen square, or the next step whose
// move number reaches a chosen one, whatever its speed; and Plus and Minus that move the replay's
// speed one rung along its ladder of round speeds (1, 2, 5, 10 … 5000 ms a step). The stops look at
// every step the replay shows, not at what the window draws: the window draws at most once a frame,
// and a stop must not pass a step it did not draw.
#pragma once

#include "run/recordedrun.h"

#include <QObject>

#include <cstdint>

class QAction;
class QCheckBox;
class QComboBox;
class QSpinBox;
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
    // «Останавливаться, когда конь на поле …» (StopAtSquare) with its square (StopSquare, the
    // squares of the board shown), and «…когда номер хода не меньше …» (StopAtMove) with its
    // number (StopMove, 2 to the board's squares). Unchecked at first.
    QCheckBox* SquareBox() const { return atSquare_; }
    QComboBox* SquareChoice() const { return square_; }
    QCheckBox* MoveBox() const { return atMove_; }
    QSpinBox* MoveChoice() const { return move_; }
    // Plus and Minus, the main keyboard's and the keypad's: one rung along the ladder,
    // within the main window's speed control.
    QAction* FasterAction() const { return faster_; }
    QAction* SlowerAction() const { return slower_; }

    // Whether step s (1..StepCount of `run`) backs out of a square, or completes a tour. From
    // the snapshots of s and s - 1 alone.
    static bool IsRetreat(const knight::RecordedRun& run, std::int32_t s);
    static bool IsTour(const knight::RecordedRun& run, std::int32_t s);
    // Whether step s leaves the knight on `square`, having jumped there or come back to it.
    static bool IsOnSquare(const knight::RecordedRun& run, std::int32_t s, knight::Square square);
    // Whether step s leaves the knight at move `move` or deeper.
    static bool IsAtLeastMove(const knight::RecordedRun& run, std::int32_t s, int move);

signals:
    // The replay was paused at `step` because a stop asked for it.
    void stopped(int step);

private:
    void StepShown(int step);
    void ChangeSpeed(bool faster);
    void ListBoard(); // the square and move choices for the board of the replay's run

    QWidget& window_;
    ReplayControl* replay_;
    QCheckBox* retreats_;
    QCheckBox* tours_;
    QCheckBox* atSquare_;
    QComboBox* square_;
    QCheckBox* atMove_;
    QSpinBox* move_;
    knight::BoardShape listed_{0, 0}; // the board the choices are for
    QAction* faster_;
    QAction* slower_;
};
