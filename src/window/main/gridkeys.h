// The two grids under the user's hand: keys and a context menu on StringGrid1 for the solution
// browser, and on StringGrid2 for the search replay. A key acts only while its grid has the
// focus; each menu lists the same actions with their keys. Everything goes through the routines
// that the window's own handlers use, so a step or a tour shown here looks exactly as a tick or
// a button shows it. The replay's actions are the replay's own (FormReplay's), made from the one
// table every replay shares.
//
// The actions need the results of a finished run: the browser's a run that found tours, the
// replay's any run, and the replay's jumps between tours a run that found some. Before that,
// after every reset and after a run that a failure stopped half-way, they do nothing and show
// disabled.
#pragma once

#include "numberquestion.h"

#include <QList>
#include <QObject>

class FormReplay;
class QAction;
class QKeyEvent;
class QMenu;
class QTableWidget;
class TForm1;

class GridKeys : public QObject {
    Q_OBJECT

public:
    // Takes over the keys and the context menus of `browserGrid` (the form's StringGrid1) and
    // `replayGrid` (its StringGrid2), whose replay is `replay`; the form owns it.
    GridKeys(TForm1& form, QTableWidget& browserGrid, QTableWidget& replayGrid, FormReplay& replay);

    // Asks the user for a tour's or a step's number. The standard asker is an input dialog over
    // the window the key came from; tests put a scripted one here.
    using NumberAsker = ::NumberAsker;
    void SetNumberAsker(NumberAsker asker);

    QMenu* BrowserMenu() const { return browserMenu_; }
    QMenu* ReplayMenu() const { return replayMenu_; }
    // Adds another module's action at the end of StringGrid2's menu, the first one after a
    // separator. Its enabled state and its key remain that module's business.
    void AddReplayAction(QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ActionEntry;
    static const ActionEntry BrowserActions[];

    void AddBrowserActions();
    void AddReplayActions();
    bool HasTours() const;
    void Refresh();

    // The browser, as Button2, Button3 and Button4 and beyond them.
    void ToggleBrowser();
    void ShowPreviousTour();
    void ShowNextTour();
    void ShowFirstTour();
    void ShowLastTour();
    void AskTour();
    // The replay sent to the step at which the tour on show was found.
    void ShowTourInReplay();

    TForm1& form_;
    FormReplay& replay_;
    QTableWidget* browserGrid_;
    QTableWidget* replayGrid_;
    QMenu* browserMenu_;
    QMenu* replayMenu_;
    QList<QAction*> browserActions_;
    QAction* extraSeparator_ = nullptr;
    QAction* tourInReplay_;
    NumberAsker asker_;
    QWidget* keySource_ = nullptr; // while a key's action runs: the grid it was pressed on
};
