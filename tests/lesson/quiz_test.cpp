// «Угадай шаг» without a window: the verdicts at hand-worked steps of the 3x4 board from a1,
// the one right answer at every step asked being the step the search takes, and a session
// driven as the step window drives it, through its score, streak, line, the "only after
// retreats" mode running on by itself, and what a new run or another mode leaves behind.
//
// The 3x4 board from a1, as worked out by hand: step 1 places the knight on a1, whose only
// free jumps are 1 (b3) and 2 (c2); steps 2..12 run straight into the first tour, which ends on
// b1; step 13 backs out of b1 to c3, whose other jumps are spent; steps 14..17 back up to a3,
// which goes on with jump 4 to b1 at step 18.
#include "lesson/lessonsearch.h"
#include "lesson/quiz.h"
#include "lesson/strategyrun.h"
#include "run/stepexplain.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace knight::quiz {
namespace {

const LessonRun& Run3x4() {
    static const LessonRun run = SearchLesson({3, 4}, {1, 1});
    return run;
}

// --- The verdicts ---

struct VerdictCase {
    const char* name;
    std::int32_t step;
    int answer; // 1..8, or Back
    bool right;
    const char* words;
};
std::ostream& operator<<(std::ostream& out, const VerdictCase& c) {
    return out << c.name;
}

class VerdictOn3x4 : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictOn3x4, SaysWhetherAndWhy) {
    const VerdictCase& c = GetParam();
    const Verdict verdict = Judge(ExplainStep(Run3x4(), c.step), c.answer);
    EXPECT_EQ(verdict.right, c.right);
    EXPECT_EQ(verdict.words, c.words);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, VerdictOn3x4,
    ::testing::Values(
        // At an entry: the knight placed on a1.
        VerdictCase{"EntryTheNextJump", 1, 1, true, "Верно: прыжок 1 с a1 на b3."},
        VerdictCase{"EntryAFreeJumpTooEarly", 1, 2, false,
                    "Неверно: прыжок 2 ведёт на свободное поле c2, но поиск перебирает прыжки по "
                    "порядку: раньше него прыжок 1."},
        VerdictCase{"EntryOffTheBoard", 1, 3, false, "Неверно: прыжок 3 с a1 ведёт за доску."},
        VerdictCase{"EntryBackTooEarly", 1, Back, false,
                    "Неверно: назад ещё рано — прыжок 1 с a1 ведёт на свободное поле b3."},
        // On b3, jump 8 lands on a5: a square of the 5x5 board, off this one.
        VerdictCase{"EntryOffTheSmallBoard", 2, 8, false, "Неверно: прыжок 8 с b3 ведёт за доску."},
        VerdictCase{"EntryAJumpOntoThePath", 2, 5, false,
                    "Неверно: прыжок 5 ведёт на занятое поле a1."},
        // At a tour: every square is taken.
        VerdictCase{"TourBack", 12, Back, true,
                    "Верно: назад — решение записано, дальше идти некуда."},
        VerdictCase{"TourAJumpOntoThePath", 12, 1, false,
                    "Неверно: прыжок 1 ведёт на занятое поле c3."},
        // At retreats: back on c3 with nothing left, back on a3 with jump 4 to go.
        VerdictCase{"RetreatBackAgain", 13, Back, true,
                    "Верно: назад — с c3 больше нет прыжков на свободные поля."},
        VerdictCase{"RetreatTheJumpJustUndone", 13, 5, false,
                    "Неверно: прыжок 5 с c3 уже испробован, поиск с него вернулся."},
        VerdictCase{"RetreatTheLoopGoesOn", 17, 4, true, "Верно: прыжок 4 с a3 на b1."},
        VerdictCase{"RetreatBackTooEarly", 17, Back, false,
                    "Неверно: назад ещё рано — прыжок 4 с a3 ведёт на свободное поле b1."},
        VerdictCase{"RetreatAJumpTriedBefore", 17, 2, false,
                    "Неверно: прыжок 2 с a3 уже испробован, поиск с него вернулся."}),
    ::testing::PrintToStringParamName());

// At every step asked, of the small board's runs and of one from inside a 4x5 board, exactly
// one of the nine answers is right, and it is what the next step does: the jump that makes it,
// or back when it backs up. The picture of the question shows no jump as the next.
// With a strategy the answers are the places of the jumps in its order, and the verdicts say
// why it takes its jump first or leaves a branch out. On 3x4 from a1: under Warnsdorff's rule
// b3 (one free square onward) comes before c2 (two); with the cut, at step 38 the path is a1,
// c2, b4, a2, and jump 2 to c3 would leave b3 and c1 one way in each; at step 31 the knight on
// c3 has only cut branches left.
struct StrategyVerdictCase {
    const char* name;
    StrategyKind kind;
    std::int32_t step;
    int answer;
    bool right;
    const char* words;
};
std::ostream& operator<<(std::ostream& out, const StrategyVerdictCase& c) {
    return out << c.name;
}

class StrategyVerdictOn3x4 : public ::testing::TestWithParam<StrategyVerdictCase> {};

TEST_P(StrategyVerdictOn3x4, ReasonsWithTheStrategysOrder) {
    const StrategyVerdictCase& c = GetParam();
    const StrategyRun run = SearchStrategyRun({3, 4}, {1, 1}, {c.kind});
    const Verdict verdict = Judge(ExplainStep(run, c.step), c.answer);
    EXPECT_EQ(verdict.right, c.right);
    EXPECT_EQ(verdict.words, c.words);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, StrategyVerdictOn3x4,
    ::testing::Values(
        StrategyVerdictCase{"WarnsdorffFewestOnwardFirst", StrategyKind::Warnsdorff, 1, 2, false,
                            "Неверно: прыжок 2 ведёт на свободное поле c2, но поиск перебирает "
                            "прыжки по правилу Варнсдорфа: раньше него прыжок 1 (Варнсдорф: с b3 "
                            "дальше всего 1 прыжок)."},
        StrategyVerdictCase{"WarnsdorffOnlyJumpIsFirst", StrategyKind::Warnsdorff, 3, 1, true,
                            "Верно: прыжок 1 с c1 на a2 (Варнсдорф: с a2 дальше всего 2 "
                            "прыжка)."},
        StrategyVerdictCase{"CutBranch", StrategyKind::Cut, 38, 2, false,
                            "Неверно: прыжок 2 на c3 отсечён: у каждого из полей b3 и c1 остался "
                            "бы один вход, а последним может быть только одно из них."},
        StrategyVerdictCase{"CutBranchesOnlyLeft", StrategyKind::Cut, 31, Back, true,
                            "Верно: назад — с c3 остались только отсечённые прыжки."}),
    ::testing::PrintToStringParamName());

TEST(RightAnswer, IsTheOneRightAnswerAndTheStepTheSearchTakes) {
    for (const auto& [board, start] :
         {std::pair{BoardShape{3, 4}, Square{1, 1}}, std::pair{BoardShape{4, 3}, Square{2, 2}},
          std::pair{BoardShape{4, 5}, Square{2, 3}}}) {
        const LessonRun run = SearchLesson(board, start);
        for (std::int32_t s = 1; s < run.StepCount(); ++s) {
            ASSERT_TRUE(AsksAt(Mode::EveryStep, run, s));
            const StepExplanation e = ExplainStep(run, s);
            const int right = RightAnswer(e);
            const int length = run.PathLength(s);
            if (right == Back) {
                ASSERT_LT(run.PathLength(s + 1), length) << "step " << s;
            } else {
                ASSERT_EQ(run.PathLength(s + 1), length + 1) << "step " << s;
                const Square from = length > 0 ? run.At(s, length) : run.Start();
                ASSERT_EQ(JumpTarget(from, right, board), run.At(s + 1, length + 1))
                    << "step " << s;
            }
            int rights = 0;
            for (int answer = Back; answer <= 8; ++answer)
                rights += Judge(e, answer).right ? 1 : 0;
            ASSERT_EQ(rights, 1) << "step " << s;
            for (const auto& jumps : {Concealed(e).jumps, Concealed(e).returnJumps})
                for (const JumpState state : jumps)
                    ASSERT_NE(state, JumpState::Next) << "step " << s;
        }
        // The last step, the retreat from the start square, has nothing after it.
        for (const Mode mode : {Mode::Off, Mode::EveryStep, Mode::Retreats})
            EXPECT_FALSE(AsksAt(mode, run, run.StepCount()));
    }
}

TEST(Score, CountsRightAnswersAndTheStreak) {
    Score score;
    for (const bool right : {true, true, false, true, true, true})
        score.Count(right);
    EXPECT_EQ(score, (Score{6, 5, 3}));
    EXPECT_EQ(score.Text(), "Угадано 5 из 6, подряд 3");
    score.Count(false);
    EXPECT_EQ(score.Text(), "Угадано 5 из 7, подряд 0");
}

// --- A session, driven as the step window drives it ---

// The replay of one run under a session: it shows a step, the session reacts, and a question
// is answered by showing the step the answer names. Running on by itself shows the steps one
// by one up to the next question.
class Replay {
public:
    Replay(Session& session, const RecordedRun& run) : session_(session), run_(run) {}

    Session::Reaction Show(std::int32_t step) {
        step_ = step;
        const Session::Reaction reaction = session_.StepShown(&run_, step, running_);
        if (reaction == Session::Reaction::Ask)
            running_ = false;
        if (reaction == Session::Reaction::RunOn)
            running_ = true;
        while (running_ && step_ < run_.StepCount())
            if (session_.StepShown(&run_, ++step_, running_) == Session::Reaction::Ask)
                running_ = false;
        return reaction;
    }
    std::optional<Session::Answered> Answer(int answer) {
        std::optional<Session::Answered> answered = session_.Answer(run_, answer);
        if (answered)
            Show(answered->show);
        return answered;
    }
    std::int32_t Step() const { return step_; }
    bool Running() const { return running_; }

private:
    Session& session_;
    const RecordedRun& run_;
    std::int32_t step_ = 0;
    bool running_ = false;
};

// A question led by the verdict just given.
std::string Led(const std::string& verdict) {
    return verdict + " " + std::string(NextQuestion());
}

TEST(Session, CountsAnswersAndLeadsEachQuestionWithTheLastVerdict) {
    Session session;
    Replay replay(session, Run3x4());
    EXPECT_EQ(replay.Show(1), Session::Reaction::None); // the quiz is off
    EXPECT_FALSE(session.IsAsking());
    EXPECT_EQ(session.Line(), "");

    EXPECT_TRUE(session.SetMode(Mode::EveryStep));
    EXPECT_FALSE(session.SetMode(Mode::EveryStep));
    EXPECT_EQ(replay.Show(1), Session::Reaction::Ask);
    EXPECT_EQ(session.AskedStep(), 1);
    EXPECT_EQ(session.Line(), Question());

    // a1 → b3 by jump 1, b3 → c1 by jump 4, c1 → a2 by jump 7, a2 → b4 by jump 1.
    const struct {
        int answer;
        Score score;
        const char* verdict;
    } answers[] = {
        {1, {1, 1, 1}, "Верно: прыжок 1 с a1 на b3."},
        {4, {2, 2, 2}, "Верно: прыжок 4 с b3 на c1."},
        {Back, {3, 2, 0}, "Неверно: назад ещё рано — прыжок 7 с c1 ведёт на свободное поле a2."},
        {1, {4, 3, 1}, "Верно: прыжок 1 с a2 на b4."},
    };
    std::int32_t step = 1;
    for (const auto& a : answers) {
        const std::optional<Session::Answered> answered = replay.Answer(a.answer);
        ASSERT_TRUE(answered);
        EXPECT_EQ(answered->verdict.words, a.verdict);
        EXPECT_EQ(answered->show, ++step); // right or wrong, the step the search takes
        EXPECT_EQ(session.ScoreSoFar(), a.score);
        EXPECT_EQ(session.LastVerdict(), answered->verdict);
        EXPECT_EQ(session.AskedStep(), step); // every step: the next question waits
        EXPECT_EQ(session.Line(), Led(a.verdict));
    }
    EXPECT_EQ(session.ScoreText(), "Угадано 3 из 4, подряд 1");

    // The replay moved by other means: the question there has no verdict before it.
    EXPECT_EQ(replay.Show(9), Session::Reaction::Ask);
    EXPECT_EQ(session.Line(), Question());
    // Nothing shown: nothing asked, and an answer then counts for nothing.
    EXPECT_EQ(session.StepShown(nullptr, 9, false), Session::Reaction::None);
    EXPECT_EQ(session.StepShown(&Run3x4(), 0, false), Session::Reaction::None);
    EXPECT_FALSE(session.IsAsking());
    EXPECT_EQ(session.AskedStep(), 0);
    EXPECT_FALSE(session.Answer(Run3x4(), 1));
    EXPECT_EQ(session.ScoreSoFar(), (Score{4, 3, 1}));
}

TEST(Session, OnlyAfterRetreatsRunsOnByItselfToTheNextRetreat) {
    Session session;
    session.SetMode(Mode::Retreats);
    Replay replay(session, Run3x4());
    // At the lesson's first step, paused: nothing to ask, the run goes on by itself up to the
    // first retreat, and holds there.
    EXPECT_EQ(replay.Show(1), Session::Reaction::RunOn);
    EXPECT_EQ(replay.Step(), 13);
    EXPECT_FALSE(replay.Running());
    EXPECT_EQ(session.AskedStep(), 13);
    EXPECT_EQ(session.Line(), Question());
    // A step that asks nothing while the run already runs needs nothing of it.
    Session running;
    running.SetMode(Mode::Retreats);
    EXPECT_EQ(running.StepShown(&Run3x4(), 5, true), Session::Reaction::None);

    // Right: back again, and again, down to a3, each a retreat asked at once, each question led
    // by the verdict just given.
    for (std::int32_t step = 14; step <= 17; ++step) {
        ASSERT_TRUE(replay.Answer(Back));
        EXPECT_EQ(replay.Step(), step);
        EXPECT_EQ(session.AskedStep(), step);
        ASSERT_TRUE(session.LastVerdict());
        EXPECT_TRUE(session.LastVerdict()->right);
        EXPECT_EQ(session.Line(), Led(session.LastVerdict()->words));
    }
    // A question left unanswered, the replay moved on by other means: the line is empty.
    EXPECT_EQ(session.StepShown(&Run3x4(), 18, false), Session::Reaction::RunOn);
    EXPECT_EQ(session.Line(), "");
    EXPECT_EQ(replay.Show(17), Session::Reaction::Ask);
    EXPECT_EQ(session.Line(), Question());
    // a3 goes on with jump 4: that step is no retreat, so the run goes on by itself, the
    // verdict on the line alone until the next retreat asks.
    const std::optional<Session::Answered> answered = session.Answer(Run3x4(), 4);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->show, 18);
    EXPECT_EQ(session.StepShown(&Run3x4(), 18, false), Session::Reaction::RunOn);
    EXPECT_EQ(session.Line(), "Верно: прыжок 4 с a3 на b1.");
    replay.Show(18);
    EXPECT_GT(replay.Step(), 18);
    EXPECT_TRUE(Run3x4().IsRetreat(replay.Step()));
    for (std::int32_t s = 18; s < replay.Step(); ++s)
        EXPECT_FALSE(Run3x4().IsRetreat(s)) << "step " << s;
    EXPECT_EQ(session.Line(), Led("Верно: прыжок 4 с a3 на b1."));
    EXPECT_EQ(session.ScoreSoFar(), (Score{5, 5, 5}));
}

// A verdict belongs to the run and the mode it was given in.
TEST(Session, ANewRunOrModeLeavesNoVerdictBehind) {
    const LessonRun other = SearchLesson({4, 3}, {1, 1});
    for (const bool newRun : {true, false}) {
        SCOPED_TRACE(newRun ? "a new run" : "another mode");
        Session session;
        session.SetMode(Mode::EveryStep);
        Replay replay(session, Run3x4());
        replay.Show(1);
        replay.Answer(2); // wrong
        ASSERT_TRUE(session.LastVerdict());
        ASSERT_TRUE(session.IsAsking());

        if (newRun) {
            session.NewRun();
            EXPECT_EQ(session.ScoreSoFar(), Score{});
            EXPECT_EQ(session.CurrentMode(), Mode::EveryStep);
        } else {
            EXPECT_TRUE(session.SetMode(Mode::Retreats));
            EXPECT_EQ(session.ScoreSoFar(), (Score{1, 0, 0}));
        }
        EXPECT_FALSE(session.IsAsking());
        EXPECT_FALSE(session.LastVerdict());
        EXPECT_EQ(session.Line(), "");
        EXPECT_FALSE(session.Answer(Run3x4(), 1));
        // The first question after it stands alone.
        const RecordedRun& next = newRun ? static_cast<const RecordedRun&>(other) : Run3x4();
        Replay again(session, next);
        EXPECT_EQ(again.Show(newRun ? 1 : 13), Session::Reaction::Ask);
        EXPECT_EQ(session.Line(), Question());
    }
    // Off, the line is empty whatever was asked.
    Session session;
    session.SetMode(Mode::EveryStep);
    Replay replay(session, Run3x4());
    replay.Show(1);
    replay.Answer(1);
    session.SetMode(Mode::Off);
    EXPECT_EQ(session.Line(), "");
    EXPECT_EQ(replay.Show(2), Session::Reaction::None);
    EXPECT_FALSE(session.IsAsking());
}

} // namespace
} // namespace knight::quiz
