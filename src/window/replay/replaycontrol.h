// A replay of a finished search as the windows beside the main one see it: its actions, its
// pace, whether it runs, the step it shows, and the run behind it. The main window's replay
// (FormReplay) is one, a lesson's in the step window (LessonReplay) another. A window moves and
// follows a replay through this alone, so that it needs nothing of the main window's widgets and
// timers; both replays make their actions from one table (ReplayActions), so what a window does
// with either looks exactly as the lower grid's keys do it.
#pragma once

#include "run/recordedrun.h"

#include <QObject>
#include <QString>

#include <cstdint>

class QAction;
class QKeyEvent;
class QWidget;

class ReplayControl : public QObject {
    Q_OBJECT

public:
    // The replay's actions, in the order the lower grid's context menu lists them with their
    // keys. Each one pauses the replay where it moves it, and does nothing while there is no
    // finished run.
    enum class Action {
        Toggle,       // pause or go on
        StepBack,     // one step back
        StepForward,  // one step forward
        PageBack,     // a page of steps back
        PageForward,  // a page of steps forward
        First,        // the first step
        Last,         // the last step
        PreviousTour, // the step of the tour before the step shown
        NextTour,     // the step of the tour after the step shown
        AskStep,      // asks for a step's number and goes there
    };

    using QObject::QObject;

    // The action itself, to put on a button or in a menu; its enabled state follows the run.
    virtual QAction* ActionOf(Action action) const = 0;
    // Lets the replay's keys act on `widget` as well, while it has the focus, as they act on the
    // lower grid; keys that are not the replay's pass on to it.
    virtual void ShareKeys(QWidget* widget) = 0;

    // The step shown now, 1..StepCount, or 0 before the replay has shown one.
    virtual std::int32_t Step() const = 0;
    // Pauses the replay and shows step s (1..StepCount) as a tick shows it; going on resumes
    // from s.
    virtual void JumpTo(std::int32_t s) = 0;

    // Whether the replay goes on by itself; switching it on goes on from the step shown.
    virtual bool IsRunning() const = 0;
    virtual void SetRunning(bool running) = 0;

    // Milliseconds per step; a value outside MinimumInterval..MaximumInterval is taken to the
    // nearer end. The main replay's is the main window's speed bar, which moves with it; a
    // lesson's starts as the main one's and is its own from then on.
    virtual int Interval() const = 0;
    virtual void SetInterval(int ms) = 0;
    virtual int MinimumInterval() const = 0;
    virtual int MaximumInterval() const = 0;

    // The start square of the run: as typed in the main window, or the lesson's.
    virtual QString StartSquare() const = 0;

    // The finished run the replay goes through, or nullptr while there is none.
    virtual const knight::RecordedRun* Run() const = 0;

    // The action among `actions` whose key `key` is, or nullptr: the keypad's arrows, Home and
    // End are the same keys as the others.
    static QAction* ActionForKey(const QList<QAction*>& actions, const QKeyEvent& key);

signals:
    // A step has been shown, by a tick or by a jump.
    void stepShown(int step);
    void runningChanged(bool running);
    void intervalChanged(int ms);
    // The run behind the replay was reset or replaced (or a new one failed): anything still
    // showing the previous run must let go of it.
    void resultsChanged();
};
