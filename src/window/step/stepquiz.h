// «Угадай шаг» in the step window: the quiz's session over the replay shown, its answer keys on
// the board (1..8 and Backspace; while a question waits no other key of the replay's moves the
// run), and its line and score over the words. The rules and the score are the plain session's;
// this holds the run still while a question waits and shows the step the search really takes
// once it is answered.
#pragma once

#include "lesson/quiz.h"

#include <QObject>

class QWidget;
class ReplayControl;
class WordsPanel;

class StepQuiz : public QObject {
    Q_OBJECT

public:
    // Asks about the steps `shown` shows, with its line in `words` and its keys on `board`.
    StepQuiz(QObject* parent, ReplayControl& shown, WordsPanel& words, QWidget& board);

    const knight::quiz::Session& Session() const { return session_; }
    // Whether the mode changed.
    bool SetMode(knight::quiz::Mode mode);
    // The replay shows another run: a new quiz.
    void NewRun();
    // The replay has shown `step`: a question there, or on by itself to the next one.
    void SeeStep(int step);
    // Answers the question waiting: a jump 1..8 or Back.
    void Answer(int answer);

signals:
    // A question waits at `step`: draw it now, with what comes next concealed.
    void asking(int step);
    // The question, the verdict or the score changed, and with them what the buttons may do.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowLine();

    knight::quiz::Session session_;
    ReplayControl& shown_;
    WordsPanel& words_;
    QWidget& board_;
};
