// «Угадай шаг»: before a step is shown, the student says what the search does next, one of the
// eight jumps in their order or back, and hears whether that was right and why. Everything
// follows from the explanation of the step shown, which already knows how each jump from the
// square the search goes on from stands and which one it takes.
#pragma once

#include "run/stepexplain.h"

#include <QString>

#include <cstdint>

namespace quiz {

// What is asked: nothing, every step, or only after the search has backed up, where it either
// goes on with the square's next jump or backs up further, the heart of backtracking.
enum class Mode { Off, EveryStep, Retreats };

// An answer: a jump 1..8, or Back.
inline constexpr int Back = 0;

// Whether `mode` asks at step `step` of `run`: one that has a step after it. From the path
// lengths alone, so that it costs next to nothing at every step the replay shows.
bool AsksAt(Mode mode, const knight::RecordedRun& run, std::int32_t step);

// What the search does after the step `e` explains: the jump it takes next, or Back.
int RightAnswer(const knight::StepExplanation& e);

struct Verdict {
    bool right = false;
    QString words; // «Верно: …» or «Неверно: …», and why
};

// The verdict on `answer` (Back or 1..8) after the step `e` explains.
Verdict Judge(const knight::StepExplanation& e, int answer);

// Right answers against questions asked, and the current run of right answers.
struct Score {
    int asked = 0;
    int right = 0;
    int streak = 0;

    void Count(bool wasRight) {
        ++asked;
        right += wasRight ? 1 : 0;
        streak = wasRight ? streak + 1 : 0;
    }
    QString Text() const; // «Угадано 3 из 5, подряд 2»

    friend bool operator==(const Score&, const Score&) = default;
};

// The question, as the window puts it over the words of the step shown; after a verdict, the
// short form that follows it.
QString Question();
QString NextQuestion();

// The step `e` explains as it is drawn while the question waits: the jump the search takes next
// looks like any other free jump not tried yet, so that the picture does not give it away.
knight::StepExplanation Concealed(knight::StepExplanation e);

} // namespace quiz
