// The step in words, with a green banner over them while the step completes a tour, and in the
// quiz the question waiting or the verdict on the last answer above them. The words keep a
// fixed room, as tall as the longest words any step of the run can have, so that a step with
// more or fewer lines never moves the board or the other panels.
#pragma once

#include "steppanel.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class Announcer;
class QLabel;

class WordsPanel : public QWidget, public StepPanel {
    Q_OBJECT

public:
    explicit WordsPanel(QWidget* parent);

    void Show(const StepView& view) override;
    void SetSizes(const TextSizes& sizes) override;
    void Tell(bool now) override;

    // The quiz's line: shown while the quiz is on, holding `text`.
    void SetQuizLine(bool on, const QString& text);

    // Makes the room as tall as the longest words of a run of `stepCount` steps need (with the
    // quiz's line when it is on), or as the words shown need, whichever is taller.
    void ReserveRoom(std::int32_t stepCount);
    // The room the words would need at `width`, in the fonts set now.
    int RoomFor(int width) const;
    // The quiz's score, under its line, as large as the words: the back row reads it.
    void SetScore(const QString& score);
    QString ScoreText() const;

    QString Words() const;
    // The banner's text while it shows, empty otherwise.
    QString Banner() const;
    QString QuizText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* banner_;
    QLabel* quizLine_;
    QLabel* words_;
    QLabel* score_;
    Announcer* quizVoice_;
    // Says the quiz's line and score aloud once both have settled after a change.
    void SayQuiz();
    bool quizSayPending_ = false;
    bool quizOn_ = false;
    bool tellNext_ = true;
    std::int32_t stepCount_ = 1;
};
