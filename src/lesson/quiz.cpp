/*
 * Judges a student's guess about the search's next move and carries one quiz across the steps a
 * replay shows. Session::StepShown consults AsksAt and, if a question is due, remembers the step
 * number. Session::Answer then rebuilds that step's explanation from the run, hands it to Judge,
 * counts the result and keeps the verdict, which Line puts into words. Answer yields a result only
 * while a question from StepShown is waiting; another StepShown, NewRun or a real change of mode
 * drops that question.
 */
#include "quiz.h"

#include "lesson/strategy.h"

#include <algorithm>

namespace knight::quiz {

namespace {

std::string Name(Square s) {
    return {ColumnLetter(s.col), RowDigit(s.row)};
}

std::string Number(int n) {
    return std::to_string(n);
}

} // namespace

bool AsksAt(Mode mode, const RecordedRun& run, std::int32_t step) {
    // The last step, the retreat from the start square, has nothing after it.
    if (mode == Mode::Off || step >= run.StepCount())
        return false;
    // Off has already returned, so the retreat test decides for Mode::Retreats alone.
    return mode == Mode::EveryStep || run.IsRetreat(step);
}

int RightAnswer(const StepExplanation& e) {
    const Onward onward = OnwardFrom(e);
    return onward.plan.Place(onward.next);
}

Verdict Judge(const StepExplanation& e, int answer) {
    // The answers and the words tell a jump by its place in the order the search tries them
    // from the square: with the fixed order, by its own number.
    const Onward onward = OnwardFrom(e);
    const JumpPlan& plan = onward.plan;
    const int right = plan.Place(onward.next);
    const std::string from = Name(onward.square);
    // The inverse of plan.Place, for places 1..8 only: with the order 34567812, place 1 is jump 3.
    // Back has no entry in the order, so it must be ruled out before this is called.
    const auto jumpAt = [&plan](int place) {
        return static_cast<int>(plan.order[static_cast<std::size_t>(place - 1)]);
    };
    const auto target = [&](int place) {
        return Name(JumpTarget(onward.square, jumpAt(place), e.board));
    };
    // Why the right jump comes first, for a strategy that is not the fixed order.
    const auto because = [&](int place) {
        const std::string why = WhyTried(plan, onward.square, place, e.board);
        return why.empty() ? std::string(".") : " (" + why + ").";
    };
    if (answer == right) {
        if (right != Back)
            return {true, "Верно: прыжок " + Number(right) + " с " + from + " на " + target(right) +
                              because(right)};
        if (e.kind == StepExplanation::Kind::Entry && e.tour != 0)
            return {true, "Верно: назад — решение записано, дальше идти некуда."};
        // Cut jumps still lead to free squares, so the closing message about no free squares would
        // be untrue here.
        if (std::find(onward.jumps.begin(), onward.jumps.end(), JumpState::Cut) !=
            onward.jumps.end())
            return {true, "Верно: назад — с " + from + " остались только отсечённые прыжки."};
        return {true, "Верно: назад — с " + from + " больше нет прыжков на свободные поля."};
    }
    // Must come before the switch, whose jumpAt cannot take Back.
    if (answer == Back)
        return {false, "Неверно: назад ещё рано — прыжок " + Number(right) + " с " + from +
                           " ведёт на свободное поле " + target(right) + because(right)};
    // The states are indexed by a jump's own number, while the answer is a place: with the order
    // 34567812, answer 1 reads jumps[2].
    switch (onward.jumps[static_cast<std::size_t>(jumpAt(answer) - 1)]) {
    case JumpState::OffBoard:
        return {false, "Неверно: прыжок " + Number(answer) + " с " + from + " ведёт за доску."};
    case JumpState::OnPath:
        return {false, "Неверно: прыжок " + Number(answer) + " ведёт на занятое поле " +
                           target(answer) + "."};
    case JumpState::Tried:
        return {false, "Неверно: прыжок " + Number(answer) + " с " + from +
                           " уже испробован, поиск с него вернулся."};
    case JumpState::Cut:
        return {false, "Неверно: " + WhyCut(plan, onward.square, answer, e.board) + "."};
    // A free jump that comes later in the order leaves the switch for the message below, which
    // names the jump tried before it.
    case JumpState::Next: // the right answer, handled above
    case JumpState::NotTried:
        break;
    }
    const std::string order = plan.rule == JumpPlan::Rule::Warnsdorff ? "по правилу Варнсдорфа"
                              : plan.rule == JumpPlan::Rule::Order ? "в порядке класса"
                                                                   : "по порядку";
    return {false, "Неверно: прыжок " + Number(answer) + " ведёт на свободное поле " +
                       target(answer) + ", но поиск перебирает прыжки " + order +
                       ": раньше него прыжок " + Number(right) + because(right)};
}

std::string Score::Text() const {
    return "Угадано " + Number(right) + " из " + Number(asked) + ", подряд " + Number(streak);
}

std::string_view Question() {
    return "Угадай шаг: что дальше? Прыжок 1–8 или Backspace — назад.";
}

std::string_view NextQuestion() {
    return "Что дальше?";
}

StepExplanation Concealed(StepExplanation e) {
    // Works on the by-value copy, so the caller's explanation keeps its Next mark for judging.
    for (auto* jumps : {&e.jumps, &e.returnJumps})
        for (JumpState& state : *jumps)
            if (state == JumpState::Next)
                state = JumpState::NotTried;
    return e;
}

bool Session::SetMode(Mode mode) {
    // Setting the same mode again leaves a waiting question and its verdict alone.
    if (mode == mode_)
        return false;
    mode_ = mode;
    asking_ = false;
    verdict_.reset();
    verdictFresh_ = verdictLeads_ = false;
    return true;
}

void Session::NewRun() {
    asking_ = false;
    score_ = {};
    verdict_.reset();
    verdictFresh_ = verdictLeads_ = false;
}

Session::Reaction Session::StepShown(const RecordedRun* run, std::int32_t step, bool running) {
    // Cleared first, so each return below except Ask leaves no question waiting.
    asking_ = false;
    if (mode_ == Mode::Off || run == nullptr || step < 1 || step > run->StepCount())
        return Reaction::None;
    if (AsksAt(mode_, *run, step)) {
        asking_ = true;
        step_ = step;
        // Copied before the flag is cleared: the first question after an answer gets true, the
        // second false.
        verdictLeads_ = verdictFresh_;
        verdictFresh_ = false;
        return Reaction::Ask;
    }
    // Only the steps after a retreat are asked: the run goes on by itself to the next one.
    if (mode_ == Mode::Retreats && !running && step < run->StepCount())
        return Reaction::RunOn;
    return Reaction::None;
}

std::optional<Session::Answered> Session::Answer(const RecordedRun& run, int answer) {
    if (!asking_)
        return std::nullopt;
    // AsksAt refused the last step, so step_ + 1 exists in the same run.
    Answered answered{Judge(ExplainStep(run, step_), answer), step_ + 1};
    score_.Count(answered.verdict.right);
    asking_ = false;
    verdict_ = answered.verdict;
    verdictFresh_ = true;
    verdictLeads_ = false;
    return answered;
}

std::string Session::Line() const {
    if (mode_ == Mode::Off)
        return {};
    if (asking_)
        return verdictLeads_ && verdict_ ? verdict_->words + " " + std::string(NextQuestion())
                                         : std::string(Question());
    // Once a later question has used up the freshness, this is empty even though verdict_ still
    // holds the last verdict.
    return verdictFresh_ && verdict_ ? verdict_->words : std::string();
}

} // namespace knight::quiz
