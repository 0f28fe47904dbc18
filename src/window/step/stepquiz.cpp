#include "stepquiz.h"

#include "replaycontrol.h"
#include "wordspanel.h"

#include <QKeyEvent>
#include <QWidget>

#include <optional>

StepQuiz::StepQuiz(QObject* parent, ReplayControl& shown, WordsPanel& words, QWidget& board)
    : QObject(parent), shown_(shown), words_(words), board_(board) {
    board.installEventFilter(this);
}

bool StepQuiz::SetMode(knight::quiz::Mode mode) {
    if (!session_.SetMode(mode))
        return false;
    ShowLine();
    if (shown_.Step() > 0)
        SeeStep(shown_.Step());
    emit changed();
    return true;
}

void StepQuiz::NewRun() {
    session_.NewRun();
    ShowLine();
    emit changed();
}

void StepQuiz::ShowLine() {
    words_.SetQuizLine(session_.CurrentMode() != knight::quiz::Mode::Off,
                       QString::fromStdString(session_.Line()));
    words_.SetScore(QString::fromStdString(session_.ScoreText()));
}

void StepQuiz::SeeStep(int step) {
    const bool wasAsking = session_.IsAsking();
    switch (session_.StepShown(shown_.Run(), step, shown_.IsRunning())) {
    case knight::quiz::Session::Reaction::Ask:
        // The question waits with the run held still: paused, and the stops with it. Pausing
        // draws the step, so the question is up first, and the step is drawn once more in any
        // case, with what comes next concealed.
        shown_.SetRunning(false);
        emit asking(step);
        break;
    case knight::quiz::Session::Reaction::RunOn:
        // Only the steps after a retreat are asked: the run goes on by itself to the next one.
        shown_.SetRunning(true);
        break;
    case knight::quiz::Session::Reaction::None:
        break;
    }
    if (session_.CurrentMode() == knight::quiz::Mode::Off && !wasAsking)
        return; // nothing to tell at every step of a replay without the quiz
    ShowLine();
    emit changed();
}

void StepQuiz::Answer(int answer) {
    const knight::RecordedRun* run = shown_.Run();
    if (run == nullptr)
        return;
    const std::optional<knight::quiz::Session::Answered> answered = session_.Answer(*run, answer);
    if (!answered)
        return;
    ShowLine();
    emit changed();
    // The step the search really takes, whatever the answer: a wrong one never moves it.
    shown_.JumpTo(answered->show);
}

bool StepQuiz::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &board_ || event->type() != QEvent::KeyPress ||
        session_.CurrentMode() == knight::quiz::Mode::Off)
        return QObject::eventFilter(watched, event);
    // The answers: 1..8 (the keypad's too) and Backspace. While a question waits, no other key
    // of the replay's may move the run.
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool asking = session_.IsAsking();
    if (plain && key->key() >= Qt::Key_1 && key->key() <= Qt::Key_8) {
        if (asking)
            Answer(key->key() - Qt::Key_0);
        return true;
    }
    if (plain && key->key() == Qt::Key_Backspace) {
        if (asking)
            Answer(knight::quiz::Back);
        return true;
    }
    // The window's own keys (speed, zoom, full screen, saving) are shortcuts and never come
    // here; Tab still leaves the board.
    return asking && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
}
