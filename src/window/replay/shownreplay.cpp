/*
 * Relays one target's signals as its own, and swaps the connections as a set, so that a replay no
 * longer shown is not heard.
 */
#include "shownreplay.h"

#include <QAction>

ShownReplay::ShownReplay(QObject* parent, ReplayControl& first)
    : ReplayControl(parent), target_(&first) {
    Follow();
}

void ShownReplay::Show(ReplayControl& replay) {
    for (const QMetaObject::Connection& c : following_)
        disconnect(c);
    following_.clear();
    target_ = &replay;
    Follow();
    // Sent last, so that a listener asking for Run() in answer already gets the new target's.
    emit resultsChanged();
}

void ShownReplay::Follow() {
    ReplayControl* t = target_;
    following_.push_back(connect(t, &ReplayControl::stepShown, this, &ReplayControl::stepShown));
    following_.push_back(
        connect(t, &ReplayControl::runningChanged, this, &ReplayControl::runningChanged));
    following_.push_back(
        connect(t, &ReplayControl::intervalChanged, this, &ReplayControl::intervalChanged));
    following_.push_back(
        connect(t, &ReplayControl::resultsChanged, this, &ReplayControl::resultsChanged));
    // The values run from Toggle, 0, to AskStep, so an action added after AskStep would not be
    // followed.
    for (int a = 0; a <= static_cast<int>(Action::AskStep); ++a)
        following_.push_back(connect(t->ActionOf(static_cast<Action>(a)), &QAction::changed, this,
                                     &ShownReplay::actionsChanged));
}
