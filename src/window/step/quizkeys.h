// The quiz's answer keys in the whole step window: while a question waits, 1..8 (the keypad's
// too) and Backspace answer it wherever the focus is in the window, on a button, a list or a
// check box as on the board, so that a user who cannot see where the focus went can still
// answer. Out of a question the keys are the window's as before.
#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QWidget;

class QuizKeys : public QObject {
public:
    // Adds the keys to `window`, which owns them; `asking` says whether a question waits, and
    // `answer` answers it with a jump 1..8 or knight::quiz::Back.
    QuizKeys(QWidget* window, std::function<bool()> asking, std::function<void(int)> answer);

    // A question has come or gone: the keys follow.
    void Refresh();

private:
    std::function<bool()> asking_;
    QList<QAction*> keys_;
};
