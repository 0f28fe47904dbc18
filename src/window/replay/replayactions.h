// The replay's actions, one table for every replay: the main window's and a lesson's have the
// same actions, in the same order, with the same keys, texts and rules (a page from the run's
// length, both ends and the tours wrapping round, the same checked go-to dialog). Only the
// objects' names tell the replays apart. Each replay keeps its cursor and its timer; what an
// action does with them is decided here, through ReplayControl alone.
#pragma once

#include "numberquestion.h"
#include "replaycontrol.h"

#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class QKeyEvent;
class QWidget;

// One row of the table: what the user sees of an action and when it works.
struct ReplayActionRow {
    ReplayControl::Action action;
    const char* name; // the action's objectName after the replay's own prefix
    const char* text; // %1: the page, in steps
    QKeyCombination key;
    bool separatorBefore; // where a menu of the actions puts a separator
    bool needsTours;      // does nothing in a run without tours, so shows disabled then
};

// In the order of ReplayControl::Action.
extern const std::array<ReplayActionRow, 10> ReplayActionTable;

// The dialog of the go-to action; %1 is the last step, %2 a refused text.
extern const NumberQuestion GoToStepQuestion;

// The actions of one replay, made from the table and acting on it. They work while the replay
// has a run (and, for the tour jumps, tours) and while `available` says so; each one that moves
// the replay pauses it there.
class ReplayActions : public QObject {
    Q_OBJECT

public:
    // The actions of `replay`, named `prefix` followed by the row's name. A dialog they open
    // goes over the window of the widget the key came from, else over `home`'s.
    ReplayActions(ReplayControl& replay, QWidget& home, const QString& prefix);

    QAction* Of(ReplayControl::Action action) const;
    const QList<QAction*>& All() const { return actions_; }

    // Whether the actions work at all now; until set, whenever the replay has a run.
    void SetAvailable(std::function<bool()> available) { available_ = std::move(available); }
    // Takes the enabled states and the texts (the page) to the run as it stands.
    void Refresh();

    // The replay's keys act on `widget` as well while it has the focus and the actions are
    // available: each one is taken, even when its action does nothing now; other keys pass.
    void ShareKeys(QWidget* widget);

    // Replaces the go-to dialog (a test's scripted answers); an empty one puts the dialog back.
    void SetNumberAsker(NumberAsker asker) { asker_ = std::move(asker); }

    // How far a page goes in the replay's run as it stands.
    std::int32_t Page() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Works(const ReplayActionRow& row) const;
    void Perform(ReplayControl::Action action);
    void JumpBy(std::int32_t delta);
    void AskStep();

    ReplayControl& replay_;
    QWidget& home_;
    QList<QAction*> actions_; // in the order of the table
    QList<QObject*> keyWidgets_;
    std::function<bool()> available_;
    NumberAsker asker_;
    QPointer<QWidget> keySource_; // while a key's action runs: the widget it was pressed in
};
