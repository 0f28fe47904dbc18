/*
 * Decides when to ask what the search does next and judges the answer, all from the explanation of
 * the step shown. An entry and a retreat keep their jumps in different fields, so the small
 * helpers pick the right square and list, and the rest need not care which kind it is. Judge
 * compares the answer with RightAnswer first and looks at the state of the chosen jump only to
 * explain a mistake.
 */
#include "quiz.h"

#include "stepwords.h"

using knight::JumpState;
using knight::StepExplanation;

namespace quiz {

namespace {

// The square the search goes on from after the step, and how its jumps stand: at an entry the
// square entered, at a retreat the square returned to.
knight::Square From(const StepExplanation& e) {
    return e.kind == StepExplanation::Kind::Entry ? e.square : e.previous;
}

// `jump` must be 1..8, stored at 0..7. Back is 0 and would wrap to a huge index, so Judge deals
// with it before calling this.
JumpState StateOf(const StepExplanation& e, int jump) {
    const auto& jumps = e.kind == StepExplanation::Kind::Entry ? e.jumps : e.returnJumps;
    return jumps[static_cast<std::size_t>(jump - 1)];
}

QString Target(const StepExplanation& e, int jump) {
    return SquareName(knight::JumpTarget(From(e), jump, e.board));
}

} // namespace

bool AsksAt(Mode mode, const knight::RecordedRun& run, std::int32_t step) {
    // The last step, the retreat from the start square, has nothing after it.
    if (mode == Mode::Off || step >= run.StepCount())
        return false;
    return mode == Mode::EveryStep || run.IsRetreat(step);
}

int RightAnswer(const StepExplanation& e) {
    return e.kind == StepExplanation::Kind::Entry ? e.nextJump : e.returnNextJump;
}

// The order of the tests matters: once a right answer and a wrong Back are dealt with, `answer` is
// a real jump and can be looked up in StateOf.
Verdict Judge(const StepExplanation& e, int answer) {
    const int right = RightAnswer(e);
    const QString from = SquareName(From(e));
    if (answer == right) {
        if (right != Back)
            return {true, QStringLiteral("Верно: прыжок %1 с %2 на %3.")
                              .arg(right)
                              .arg(from, Target(e, right))};
        // Going back has two reasons: a completed tour leaves no square to go to, otherwise the
        // square has run out of jumps to free squares.
        if (e.kind == StepExplanation::Kind::Entry && e.tour != 0)
            return {true, QStringLiteral("Верно: назад — решение записано, дальше идти некуда.")};
        return {
            true,
            QStringLiteral("Верно: назад — с %1 больше нет прыжков на свободные поля.").arg(from)};
    }
    // Back was not right, so `right` is a real jump here and has a target to name.
    if (answer == Back)
        return {false, QStringLiteral("Неверно: назад ещё рано — прыжок %1 с %2 ведёт на "
                                      "свободное поле %3.")
                           .arg(right)
                           .arg(from, Target(e, right))};
    switch (StateOf(e, answer)) {
    case JumpState::OffBoard:
        return {false,
                QStringLiteral("Неверно: прыжок %1 с %2 ведёт за доску.").arg(answer).arg(from)};
    case JumpState::OnPath:
        return {false, QStringLiteral("Неверно: прыжок %1 ведёт на занятое поле %2.")
                           .arg(answer)
                           .arg(Target(e, answer))};
    case JumpState::Tried:
        return {false, QStringLiteral("Неверно: прыжок %1 с %2 уже испробован, поиск с него "
                                      "вернулся.")
                           .arg(answer)
                           .arg(from)};
    case JumpState::Next: // the right answer, handled above
    case JumpState::NotTried:
        break;
    }
    // The jump is possible but comes too late in the order: if the search takes jump 3 and the
    // answer was 5, the words name 3 as the earlier one.
    return {false, QStringLiteral("Неверно: прыжок %1 ведёт на свободное поле %2, но поиск "
                                  "перебирает прыжки по порядку: раньше него прыжок %3.")
                       .arg(answer)
                       .arg(Target(e, answer))
                       .arg(right)};
}

QString Score::Text() const {
    return QStringLiteral("Угадано %1 из %2, подряд %3").arg(right).arg(asked).arg(streak);
}

QString Question() {
    return QStringLiteral("Угадай шаг: что дальше? Прыжок 1–8 или Backspace — назад.");
}

QString NextQuestion() {
    return QStringLiteral("Что дальше?");
}

// Works on its own copy, so the caller's explanation still holds the answer for Judge. Both lists
// are changed, whichever one the step uses.
StepExplanation Concealed(StepExplanation e) {
    for (auto* jumps : {&e.jumps, &e.returnJumps})
        for (JumpState& state : *jumps)
            if (state == JumpState::Next)
                state = JumpState::NotTried;
    return e;
}

} // namespace quiz
