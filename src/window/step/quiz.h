// «Угадай шаг» in the window's strings: the rules of lesson/quiz.h, their texts as QString.
#pragma once

#include "lesson/quiz.h"
#include "run/stepexplain.h"

#include <QString>

#include <cstdint>

namespace quiz {

using Mode = knight::quiz::Mode;
inline constexpr int Back = knight::quiz::Back;

inline bool AsksAt(Mode mode, const knight::RecordedRun& run, std::int32_t step) {
    return knight::quiz::AsksAt(mode, run, step);
}

inline int RightAnswer(const knight::StepExplanation& e) {
    return knight::quiz::RightAnswer(e);
}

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

QString Question();
QString NextQuestion();

inline knight::StepExplanation Concealed(knight::StepExplanation e) {
    return knight::quiz::Concealed(e);
}

} // namespace quiz
