// The two grids under the user's hand: keys and a context menu on StringGrid1 for the solution
// browser, and on StringGrid2 for the search replay. A key acts only while its grid has the
// focus; each menu lists the same actions with their keys. Everything goes through the routines
// that the window's own handlers use, so a step or a tour shown here looks exactly as a tick or
// a button shows it.
//
// The actions need the results of a finished run: the browser's a run that found tours, the
// replay's any run, and the replay's jumps between tours a run that found some. Before that,
// after every reset and after a run that a failure stopped half-way, they do nothing and show
// disabled.
#pragma once

#include "replaycontrol.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class QAction;
class QKeyEvent;
class QMenu;
class QTableWidget;
class TForm1;

class GridKeys : public QObject {
    Q_OBJECT

public:
    // Takes over the keys and the context menus of the form's two grids; the form owns it.
    explicit GridKeys(TForm1& form);

    // Asks the user for a number: the dialog's title, the question, and the text to start from.
    // Returns the text as typed, unchecked, or nothing when the user cancelled. The standard
    // asker is an input dialog over the window; tests put a scripted one here.
    using NumberAsker = std::function<std::optional<QString>(
        const QString& title, const QString& label, const QString& text)>;
    void SetNumberAsker(NumberAsker asker) { asker_ = std::move(asker); }

    QMenu* BrowserMenu() const { return browserMenu_; }
    QMenu* ReplayMenu() const { return replayMenu_; }
    // One of the replay's own actions, the one StringGrid2's key and menu entry trigger.
    QAction* ReplayAction(ReplayControl::Action action) const;

    // Adds another module's action at the end of StringGrid2's menu, the first one after a
    // separator. Its enabled state and its key remain that module's business.
    void AddReplayAction(QAction* action);

    // Lets the replay's keys act on `widget` as well, while it has the focus, exactly as they
    // act on StringGrid2; keys that are not the replay's pass on to it.
    void ShareReplayKeys(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Side { Browser, Replay };
    struct ActionEntry;
    struct NumberQuestion;
    static const ActionEntry Actions[];

    void AddActions(Side side, QMenu* menu, QList<QAction*>& actions);
    bool HasResults(Side side) const;
    // Whether one of the grid's own actions would do anything now.
    bool Works(Side side, const QAction& action) const;
    void Refresh();
    std::optional<std::int32_t> AskNumber(const NumberQuestion& question, std::int32_t last,
                                          std::int32_t current,
                                          std::optional<std::int32_t> (*parse)(std::string_view));

    // The browser, as Button2, Button3 and Button4 and beyond them.
    void ToggleBrowser();
    void ShowPreviousTour();
    void ShowNextTour();
    void ShowFirstTour();
    void ShowLastTour();
    void AskTour();
    // The replay sent to the step at which the tour on show was found.
    void ShowTourInReplay();

    // The replay: every move pauses it and shows the step as a tick would.
    void ToggleReplay();
    void StepBack();
    void StepForward();
    void PageBack();
    void PageForward();
    void JumpToFirstStep();
    void JumpToLastStep();
    void JumpToPreviousTour();
    void JumpToNextTour();
    void AskStep();
    void JumpBy(std::int32_t delta);

    TForm1& form_;
    QTableWidget* browserGrid_;
    QTableWidget* replayGrid_;
    QMenu* browserMenu_;
    QMenu* replayMenu_;
    QList<QAction*> browserActions_;
    QList<QAction*> replayActions_;
    QAction* extraSeparator_ = nullptr;
    QAction* tourInReplay_;
    QList<QObject*> replayKeyWidgets_;
    NumberAsker asker_;
};
