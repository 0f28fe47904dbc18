// The main window: the start-square box, the results list, the solution browser and the search
// replay. It maps the run's state onto widgets and holds no rules of its own; the layout comes
// from tform1.ui. It knows none of the windows and keys built around it: they reach it through
// its public routines and signals.
#pragma once

#include "run/runwindow.h"
#include "ui_tform1.h"

#include <QProperty>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

class GridVoice;
class QKeyEvent;
class QTableWidget;

class TForm1 : public QWidget, public knight::RunWindow, private Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    // Lets go of the grids' voice first: it listens to Timer1, and the timers die with the
    // window's children, after this object has stopped being a TForm1.
    ~TForm1() override;

    // Shows an error that ended a handler. The standard report is a critical message box over
    // the window; tests put a recorder here.
    using ErrorReport = std::function<void(const QString& message)>;
    void SetErrorReport(ErrorReport report) { errorReport_ = std::move(report); }

    // The window operations of a run and of the export.
    std::string Edit1Text() const override;
    void ClearGridCell(Grid grid, int col, int row) override;
    void ClearMemo2() override;
    void AddMemo2Line(std::string_view line) override;
    void SetBoxText(Box box, std::string_view text) override;
    void SetTimerEnabled(Timer timer, bool enabled) override;
    void SetButton1Caption(std::string_view caption) override;
    void SetButton1Visible(bool visible) override;
    void SetButton1Enabled(bool enabled) override;
    void SetButton2Caption(std::string_view caption) override;

    // Draws the path recorded at step s (1..StepCount) onto a grid: column a..e to grid column
    // 0..4, row 5..1 to grid row 0..4, each square getting its move number. Cells of moves the
    // path has not reached are left as they are.
    static void ShowStep(QTableWidget* grid, std::int32_t s);
    // Puts tour ShownSolution into Edit2, Edit4 and StringGrid1. Requires 1 <= ShownSolution.
    void ShowSolution();
    // Shows step s (1..StepCount) on StringGrid2 exactly as a replay tick does: the grid
    // emptied, ReplayStep set to s, Edit3 "Ход s", then the path of that step. Leaves Timer2
    // alone, so whoever jumps decides whether the replay goes on from there.
    void ShowReplayStep(std::int32_t s);
    // A jump of the replay to step s (1..StepCount): Timer2 is switched off, then the step is
    // shown as a tick shows it. Switching Timer2 on again resumes from s.
    void JumpReplayTo(std::int32_t s);

    // Whether Timer2 runs, that is the replay goes on by itself.
    bool ReplayRunning() const { return Timer2->isActive(); }
    // The replay's pace: Timer2's interval, which ScrollBar2 sets. Setting it moves ScrollBar2,
    // within its range, so that the bar always shows the pace.
    int ReplayInterval() const { return Timer2->interval(); }
    void SetReplayInterval(int ms);
    int MinimumReplayInterval() const;
    int MaximumReplayInterval() const;

    // One of the two grids, for the keys and menus built around the window.
    QTableWidget* GridOf(Grid grid) const;

    // Where the start-square box is on the screen: the windows beside this one keep clear of it.
    QRect StartSquareBoxOnScreen() const {
        return {Edit1->mapToGlobal(QPoint(0, 0)), Edit1->size()};
    }

    // The one-byte code of a key, or -1 for a key that types nothing (arrows, Delete, Home...).
    static int KeyCode(const QKeyEvent& event);

    // The browser's and the replay's timers. The other windows never touch them: they go
    // through the replay's interface. Tests and benchmarks stop them to take still pictures.
    QTimer* Timer1;
    QTimer* Timer2;

signals:
    // A tour has been put on StringGrid1, by a tick, a button or a key.
    void solutionShown(int tour);
    // A step has been put on StringGrid2, by a tick or by a jump.
    void replayStepShown(int step);
    // Timer2 was switched on or off, or its interval changed, by whatever means.
    void replayRunningChanged(bool running);
    void replayIntervalChanged(int ms);
    // The results were reset or a new run has ended (or failed): anything still showing the
    // previous run's results must let go of them.
    void resultsChanged();
    // The start-square box refused a key: Enter on a square not typed whole (`enter`), or a
    // character that does not belong there.
    void startSquareRefused(bool enter);

public slots:
    void FormCreate();
    // The start-square filter: `key` is the typed character's code; 0 on return discards it.
    void Edit1KeyPress(unsigned char& key);
    void Edit1Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void Timer1Timer();
    void Timer2Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a handler's body, turning any error it raises into the standard error report, so
    // that no exception ever reaches Qt's event loop.
    template <class Body> void Guarded(Body&& body);

    ErrorReport errorReport_;
    GridVoice* voice_;
    QPropertyNotifier replayRunningNotifier_;
    QPropertyNotifier replayIntervalNotifier_;
};
