// The interface's signals, which moc writes out, and the one way its keys are matched.
#include "replaycontrol.h"

#include <QAction>
#include <QKeyEvent>

QAction* ReplayControl::ActionForKey(const QList<QAction*>& actions, const QKeyEvent& key) {
    Qt::KeyboardModifiers modifiers = key.modifiers();
    modifiers.setFlag(Qt::KeypadModifier, false);
    const QKeySequence pressed(QKeyCombination(modifiers, static_cast<Qt::Key>(key.key())));
    for (QAction* action : actions)
        if (action->shortcut() == pressed)
            return action;
    return nullptr;
}
