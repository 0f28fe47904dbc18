/*
 * Makes one window-wide action per answer, all disabled until Refresh finds a question waiting;
 * Refresh must follow each change, or the keys keep their old state.
 */
#include "quizkeys.h"

#include "lesson/quiz.h"

#include <QAction>
#include <QWidget>

QuizKeys::QuizKeys(QWidget* window, std::function<bool()> asking, std::function<void(int)> answer)
    : QObject(window), asking_(std::move(asking)) {
    const auto add = [&](QList<QKeySequence> keys, int value) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setEnabled(false);
        window->addAction(action);
        // Asked again at the press: the enabled state is only as fresh as the last Refresh.
        connect(action, &QAction::triggered, this, [this, answer, value] {
            if (asking_())
                answer(value);
        });
        keys_ << action;
    };
    // Qt's digit keys are consecutive, so jump 3 gives Key_3.
    for (int jump = 1; jump <= 8; ++jump)
        add({QKeySequence(Qt::Key_0 + jump), QKeySequence(Qt::KeypadModifier | (Qt::Key_0 + jump))},
            jump);
    add({QKeySequence(Qt::Key_Backspace)}, knight::quiz::Back);
}

void QuizKeys::Refresh() {
    const bool on = asking_();
    for (QAction* key : std::as_const(keys_))
        key->setEnabled(on);
}
