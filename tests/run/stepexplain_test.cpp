// A step explained from the step history: against steps of a run from a1 worked out by hand,
// on the 5x5 board and on a lesson's 3x4 board, and against a walk of its own over every step
// of whole runs, which knows what it tried because it tried it.
#include "engine/runstate.h"
#include "lesson/lessonsearch.h"
#include "run/callstack.h"
#include "run/searchcode.h"
#include "run/searchrun.h"
#include "run/stepexplain.h"
#include "support/recordingwindow.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

namespace knight {
namespace {

using Kind = StepExplanation::Kind;

std::string Name(Square s) {
    if (s.col == 0)
        return "-";
    return {ColumnLetter(s.col), RowDigit(s.row)};
}

// The jumps' states in order, one letter each: x off the board, p on the path, t tried,
// n next, . not tried yet.
std::string StateLetters(const std::array<JumpState, 8>& jumps) {
    std::string letters;
    for (const JumpState state : jumps)
        letters += "xptn."[static_cast<int>(state)];
    return letters;
}
std::string StateLetters(const StepExplanation& e) {
    return StateLetters(e.jumps);
}

std::string Describe(const StepExplanation& e) {
    return "step " + std::to_string(e.step) + (e.kind == Kind::Entry ? " entry" : " retreat") +
           " move " + std::to_string(e.move) + " " + Name(e.square) + " from " + Name(e.previous) +
           " by " + std::to_string(e.entryJump) + ", next " + std::to_string(e.nextJump) +
           ", tour " + std::to_string(e.tour) + ", jumps " + StateLetters(e) + ", back on " +
           Name(e.previous) + ": next " + std::to_string(e.returnNextJump) + ", jumps " +
           StateLetters(e.returnJumps);
}

// The levels as "move square jump", the start square first, and the highlighted one.
std::string Describe(const CallStack& stack) {
    std::string text;
    for (int k = 0; k < stack.depth; ++k) {
        const CallFrame& f = stack.frames[static_cast<std::size_t>(k)];
        text += std::to_string(f.move) + " " + Name(f.square) + " " + std::to_string(f.jump) + ", ";
    }
    return text + "highlighted " + std::to_string(stack.highlighted);
}

// --- Steps of the run from a1, worked out by hand from the jump order ---

// Which step a row means: a step number, or counted from the last step, or a tour's step.
struct HandWorked {
    const char* name;
    enum Anchor { Step, Last, Tour } anchor;
    int n;
    int offset;
    Kind kind;
    int move;
    const char* square;
    const char* previous;
    int entryJump;
    int nextJump;
    int tour;
    const char* jumps;
};
std::ostream& operator<<(std::ostream& out, const HandWorked& h) {
    return out << h.name;
}

class FromA1 : public ::testing::TestWithParam<HandWorked> {
protected:
    static void SetUpTestSuite() {
        testing::ScopedWorkDir dir;
        testing::RecordingWindow window("a1");
        RunSearch(window);
    }
};

TEST_P(FromA1, ExplainsTheStepAsWorkedOutByHand) {
    const HandWorked& h = GetParam();
    const std::int32_t step =
        h.offset + (h.anchor == HandWorked::Step   ? h.n
                    : h.anchor == HandWorked::Last ? State.StepCount
                                                   : State.SolutionSteps[h.n]);
    const StepExplanation e = ExplainStep(step);
    EXPECT_EQ(e.step, step);
    EXPECT_EQ(e.kind, h.kind);
    EXPECT_EQ(e.move, h.move);
    EXPECT_EQ(Name(e.square), h.square);
    EXPECT_EQ(Name(e.previous), h.previous);
    EXPECT_EQ(e.entryJump, h.entryJump);
    EXPECT_EQ(e.nextJump, h.nextJump);
    EXPECT_EQ(e.tour, h.tour);
    EXPECT_EQ(StateLetters(e), h.jumps);
}

// The path at step 21 is a1 b3 c5 e4 d2 b1 c3 d5 e3 d1 b2 c4 e5 d3 e1 c2 d4 e2 c1 a2 b4; the
// first tour is a1 b3 c5 e4 d2 b1 c3 a4 b2 d1 e3 d5 b4 a2 c1 e2 d4 b5 a3 c2 e1 d3 e5 c4 a5, the
// last a1 c2 b4 a2 c1 e2 d4 b5 a3 b1 d2 e4 c3 d5 e3 d1 b2 a4 c5 b3 a5 c4 e5 d3 e1.
INSTANTIATE_TEST_SUITE_P(
    Steps, FromA1,
    ::testing::Values(
        // a1 reaches b3 by jump 1 and c2 by jump 2; the other six leave the board.
        HandWorked{"FirstStep", HandWorked::Step, 1, 0, Kind::Entry, 1, "a1", "-", 0, 1, 0,
                   "n.xxxxxx"},
        HandWorked{"SecondStep", HandWorked::Step, 2, 0, Kind::Entry, 2, "b3", "a1", 1, 1, 0,
                   "n...pxx."},
        // b4: d5, d3, c2 and a2 are on the path, the rest off the board: a dead end.
        HandWorked{"EntryIntoADeadEnd", HandWorked::Step, 21, 0, Kind::Entry, 21, "b4", "a2", 1, 0,
                   0, "xppppxxx"},
        HandWorked{"RetreatAfterAllJumpsFail", HandWorked::Step, 22, 0, Kind::Retreat, 21, "b4",
                   "a2", 1, 0, 0, "xppppxxx"},
        // a2 went to b4 and came back; c3 and c1 are taken.
        HandWorked{"RetreatAfterOneJumpWasTried", HandWorked::Step, 23, 0, Kind::Retreat, 20, "a2",
                   "c1", 7, 0, 0, "tppxxxxx"},
        HandWorked{"RetreatFromC1", HandWorked::Step, 24, 0, Kind::Retreat, 19, "c1", "e2", 6, 0, 0,
                   "ppxxxxtp"},
        HandWorked{"RetreatFromE2", HandWorked::Step, 25, 0, Kind::Retreat, 18, "e2", "d4", 4, 0, 0,
                   "xxxxxtpp"},
        // d4's jumps 5 and 6 meet c2 and b3, so it enters b5 by jump 7; from there only a3 is
        // free.
        HandWorked{"EntryAfterRetreats", HandWorked::Step, 26, 0, Kind::Entry, 18, "b5", "d4", 7, 5,
                   0, "xxppnxxx"},
        HandWorked{"FirstTour", HandWorked::Tour, 1, 0, Kind::Entry, 25, "a5", "c4", 7, 0, 1,
                   "xxppxxxx"},
        HandWorked{"StepAfterTheFirstTour", HandWorked::Tour, 1, 1, Kind::Retreat, 25, "a5", "c4",
                   7, 0, 0, "xxppxxxx"},
        HandWorked{"LastTour", HandWorked::Tour, 304, 0, Kind::Entry, 25, "e1", "d3", 4, 0, 304,
                   "xxxxxxpp"},
        // c2 has been through d4, e3, e1, a3 and b4 when the search leaves it for good; then
        // the last retreat leaves the start square, both of whose jumps have been tried.
        HandWorked{"NextToLastStep", HandWorked::Last, 0, -1, Kind::Retreat, 2, "c2", "a1", 2, 0, 0,
                   "tttxxptt"},
        HandWorked{"LastStep", HandWorked::Last, 0, 0, Kind::Retreat, 1, "a1", "-", 0, 0, 0,
                   "ttxxxxxx"}),
    ::testing::PrintToStringParamName());

// --- The stack of calls and the line of code at steps of the run from a1 ---

// The innermost level as "depth: square jump", or "0" for an empty stack.
std::string Innermost(const CallStack& stack) {
    if (stack.depth == 0)
        return "0";
    const CallFrame& top = stack.frames[static_cast<std::size_t>(stack.depth - 1)];
    return std::to_string(stack.depth) + ": " + Name(top.square) + " " + std::to_string(top.jump);
}

struct HandWorkedLevel {
    const char* name;
    HandWorked::Anchor anchor;
    int n;
    int offset;
    const char* returnJumps; // the square returned to, as StateLetters
    int returnNextJump;
    const char* innermost;
    CodeLine line;
    int codeJump;
};
std::ostream& operator<<(std::ostream& out, const HandWorkedLevel& h) {
    return out << h.name;
}

class LevelsFromA1 : public ::testing::TestWithParam<HandWorkedLevel> {
protected:
    static void SetUpTestSuite() {
        testing::ScopedWorkDir dir;
        testing::RecordingWindow window("a1");
        RunSearch(window);
    }
};

TEST_P(LevelsFromA1, ShowsTheStackAndTheLineAsWorkedOutByHand) {
    const HandWorkedLevel& h = GetParam();
    const std::int32_t step =
        h.offset + (h.anchor == HandWorked::Step   ? h.n
                    : h.anchor == HandWorked::Last ? State.StepCount
                                                   : State.SolutionSteps[h.n]);
    const StepExplanation e = ExplainStep(step);
    EXPECT_EQ(StateLetters(e.returnJumps), h.returnJumps);
    EXPECT_EQ(e.returnNextJump, h.returnNextJump);
    const CallStack stack = CallStackAt(e);
    EXPECT_EQ(Innermost(stack), h.innermost);
    EXPECT_EQ(stack.highlighted, stack.depth - 1);
    const CodeStep code = CodeAt(e);
    EXPECT_EQ(SearchCodeLine(code.line), SearchCodeLine(h.line));
    EXPECT_EQ(code.jump, h.codeJump);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LevelsFromA1,
    ::testing::Values(
        // Only an entry has a next jump of its own, and only a retreat a square returned to.
        HandWorkedLevel{"FirstStep", HandWorked::Step, 1, 0, "xxxxxxxx", 0, "1: a1 1",
                        CodeLine::Enter, 1},
        HandWorkedLevel{"EntryAfterRetreats", HandWorked::Step, 26, 0, "xxxxxxxx", 0, "18: b5 5",
                        CodeLine::Enter, 5},
        HandWorkedLevel{"EntryIntoADeadEnd", HandWorked::Step, 21, 0, "xxxxxxxx", 0, "21: b4 0",
                        CodeLine::Enter, 0},
        // Back on d4 (move 17) from e2, which it entered by jump 4: e6, f5 and f3 lie off the
        // board, c2 and b3 are taken, so b5 by jump 7 comes next.
        HandWorkedLevel{"RetreatToASquareWithJumpsLeft", HandWorked::Step, 25, 0, "xxxtppnx", 7,
                        "17: d4 7", CodeLine::ClearAndReturn, 7},
        // After the first tour, back from a5 on c4 (move 24): e5, e3, d2, b2 and a3 are taken
        // and jump 7 went to a5, so c4 backs up further.
        HandWorkedLevel{"RetreatThatBacksUpFurther", HandWorked::Step, 17'656, 0, "xppppptx", 0,
                        "24: c4 0", CodeLine::ClearAndReturn, 0},
        HandWorkedLevel{"FirstTour", HandWorked::Tour, 1, 0, "xxxxxxxx", 0, "25: a5 0",
                        CodeLine::RecordTour, 0},
        HandWorkedLevel{"NextToLastStep", HandWorked::Last, 0, -1, "ttxxxxxx", 0, "1: a1 0",
                        CodeLine::ClearAndReturn, 0},
        // The start square returns to no square: the stack is empty.
        HandWorkedLevel{"LastStep", HandWorked::Last, 0, 0, "xxxxxxxx", 0, "0",
                        CodeLine::ClearAndReturn, 0}),
    ::testing::PrintToStringParamName());

// --- Every step of a whole run, against a walk that records what it does ---

// The search walked once more on the run's board, here with its own jump table, a mask of taken
// squares, a note of the jumps it went into and its own stack of levels. Each step's
// explanation, stack and line of code are made as the walk passes the step and compared with
// what the run's history gives when the step after it is known.
class Rewalk {
public:
    explicit Rewalk(const RecordedRun& run) : run_(run), board_(run.Shape()) {}

    void Run(Square start) {
        taken_ = Bit(start);
        Walk(1, start, {}, 0, nullptr);
        Compare(pending_);
    }
    std::int32_t Steps() const { return step_; }
    int Mismatches() const { return mismatches_; }

private:
    static constexpr int Table[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                        {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

    static std::uint32_t Bit(Square s) { return 1u << ((s.col - 1) * 5 + s.row); }
    Square Target(Square from, int j) const {
        const int c = from.col + Table[j][0], r = from.row + Table[j][1];
        if (c < 1 || c > board_.cols || r < 1 || r > board_.rows)
            return {};
        return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)};
    }

    // `callerWent` marks the jumps from `previous` that its loop has gone into so far, this
    // square's among them; none for the start square.
    void Walk(int depth, Square square, Square previous, int entryJump, const bool* callerWent) {
        levels_[static_cast<std::size_t>(depth - 1)] = {depth, square, 0};
        StepExplanation entry = Begin(Kind::Entry, depth, square, previous, entryJump);
        const bool tour = depth == board_.Squares();
        entry.tour = tour ? ++tours_ : 0;
        for (int j = 0; j < 8; ++j) {
            const Square t = Target(square, j);
            entry.jumps[j] = t.col == 0          ? JumpState::OffBoard
                             : (taken_ & Bit(t)) ? JumpState::OnPath
                                                 : JumpState::NotTried;
        }
        Emit(entry, tour ? CodeLine::RecordTour : CodeLine::Enter);
        const std::int32_t entryStep = step_;

        bool went[8] = {};
        std::int32_t lastReturn = 0; // the retreat step that brought the walk back here last
        for (int j = 0; j < 8; ++j) {
            const Square t = Target(square, j);
            if (t.col == 0 || (taken_ & Bit(t)))
                continue;
            if (pending_.step == entryStep) { // the first jump taken is the entry's next one
                pending_.nextJump = j + 1;
                pending_.jumps[j] = JumpState::Next;
                NextOfInnermost(j + 1);
            } else if (pending_.step == lastReturn) { // and after a return, the return's
                pending_.returnNextJump = j + 1;
                pending_.returnJumps[j] = JumpState::Next;
                NextOfInnermost(j + 1);
            }
            levels_[static_cast<std::size_t>(depth - 1)].jump = j + 1;
            went[j] = true;
            taken_ |= Bit(t);
            Walk(depth + 1, t, square, j + 1, went);
            taken_ &= ~Bit(t);
            lastReturn = step_;
        }

        StepExplanation retreat = Begin(Kind::Retreat, depth, square, previous, entryJump);
        for (int j = 0; j < 8; ++j) {
            const Square t = Target(square, j);
            retreat.jumps[j] = t.col == 0 ? JumpState::OffBoard
                               : went[j]  ? JumpState::Tried
                                          : JumpState::OnPath;
        }
        if (callerWent != nullptr) {
            const std::uint32_t takenThere = taken_ & ~Bit(square);
            for (int j = 0; j < 8; ++j) {
                const Square t = Target(previous, j);
                retreat.returnJumps[j] = t.col == 0              ? JumpState::OffBoard
                                         : callerWent[j]         ? JumpState::Tried
                                         : (takenThere & Bit(t)) ? JumpState::OnPath
                                                                 : JumpState::NotTried;
            }
        }
        Emit(retreat, CodeLine::ClearAndReturn);
    }

    StepExplanation Begin(Kind kind, int depth, Square square, Square previous, int entryJump) {
        StepExplanation e;
        e.step = ++step_;
        e.board = board_;
        e.kind = kind;
        e.move = depth;
        e.square = square;
        e.previous = previous;
        e.entryJump = entryJump;
        return e;
    }

    // The levels still running at the step: at a retreat the square left has returned, and the
    // level it returned to has yet to take its next jump.
    void Emit(const StepExplanation& e, CodeLine line) {
        if (pending_.step != 0)
            Compare(pending_);
        pending_ = e;
        pendingStack_ = {};
        pendingStack_.depth = e.kind == Kind::Entry ? e.move : e.move - 1;
        for (int k = 0; k < pendingStack_.depth; ++k)
            pendingStack_.frames[static_cast<std::size_t>(k)] =
                levels_[static_cast<std::size_t>(k)];
        pendingStack_.highlighted = pendingStack_.depth - 1;
        if (pendingStack_.depth > 0)
            pendingStack_.frames[static_cast<std::size_t>(pendingStack_.depth - 1)].jump = 0;
        pendingCode_ = {line, 0};
    }
    void NextOfInnermost(int jump) {
        pendingStack_.frames[static_cast<std::size_t>(pendingStack_.depth - 1)].jump = jump;
        pendingCode_.jump = jump;
    }

    void Compare(const StepExplanation& expected) {
        if (expected.step > run_.StepCount()) {
            if (++mismatches_ <= 5)
                ADD_FAILURE() << "the walk goes on past the run's last step: "
                              << Describe(expected);
            return;
        }
        const StepExplanation actual = ExplainStep(run_, expected.step);
        if (!(actual == expected) && ++mismatches_ <= 5)
            ADD_FAILURE() << "expected " << Describe(expected) << "\n  but got "
                          << Describe(actual);
        const CallStack stack = CallStackAt(run_, actual);
        if (!(stack == pendingStack_) && ++mismatches_ <= 5)
            ADD_FAILURE() << "step " << expected.step << ": expected the stack "
                          << Describe(pendingStack_) << "\n  but got " << Describe(stack);
        const CodeStep code = CodeAt(actual);
        if (!(code == pendingCode_) && ++mismatches_ <= 5)
            ADD_FAILURE() << "step " << expected.step << ": expected the line «"
                          << SearchCodeLineFor(pendingCode_.line, board_) << "», jump "
                          << pendingCode_.jump << "\n  but got «"
                          << SearchCodeLineFor(code.line, board_) << "», jump " << code.jump;
    }

    const RecordedRun& run_;
    BoardShape board_;
    std::uint32_t taken_ = 0;
    std::int32_t step_ = 0;
    int tours_ = 0;
    int mismatches_ = 0;
    StepExplanation pending_;
    CallStack pendingStack_;
    CodeStep pendingCode_;
    std::array<CallFrame, 25> levels_{};
};

struct RewalkCase {
    const char* square;
    Square start;
};
std::ostream& operator<<(std::ostream& out, const RewalkCase& c) {
    return out << c.square;
}

class EveryStep : public ::testing::TestWithParam<RewalkCase> {};

// c3, the shortest run, reaches all eight of its jumps; b3 has no tours.
TEST_P(EveryStep, MatchesAWalkOfTheSearch) {
    testing::ScopedWorkDir dir;
    testing::RecordingWindow window(GetParam().square);
    RunSearch(window);

    Rewalk walk(MainRun());
    walk.Run(GetParam().start);
    EXPECT_EQ(walk.Mismatches(), 0);
    EXPECT_EQ(walk.Steps(), State.StepCount);
}

INSTANTIATE_TEST_SUITE_P(Runs, EveryStep,
                         ::testing::Values(RewalkCase{"c3", {3, 3}}, RewalkCase{"b3", {2, 3}}),
                         ::testing::PrintToStringParamName());

// Lesson runs: a small board whose tours come early, and the two shapes of 4x5 from a corner
// and from inside.
struct LessonRewalkCase {
    const char* name;
    BoardShape board;
    Square start;
};
std::ostream& operator<<(std::ostream& out, const LessonRewalkCase& c) {
    return out << c.name;
}

class EveryLessonStep : public ::testing::TestWithParam<LessonRewalkCase> {};

TEST_P(EveryLessonStep, MatchesAWalkOfTheSearch) {
    const LessonRun run = SearchLesson(GetParam().board, GetParam().start);
    Rewalk walk(run);
    walk.Run(GetParam().start);
    EXPECT_EQ(walk.Mismatches(), 0);
    EXPECT_EQ(walk.Steps(), run.StepCount());
}

INSTANTIATE_TEST_SUITE_P(Runs, EveryLessonStep,
                         ::testing::Values(LessonRewalkCase{"3x4_a1", {3, 4}, {1, 1}},
                                           LessonRewalkCase{"4x5_a1", {4, 5}, {1, 1}},
                                           LessonRewalkCase{"5x4_c2", {5, 4}, {3, 2}}),
                         ::testing::PrintToStringParamName());

// Where the search goes on from, against the run itself: the square the knight stands on once
// the step is done (the start square after the last one), and the jump that makes the next
// step, or none when the next step backs up. The stack's innermost level and the code's line
// go on with that same jump.
class OnwardAtEveryLessonStep : public ::testing::TestWithParam<LessonRewalkCase> {};

TEST_P(OnwardAtEveryLessonStep, IsWhereTheKnightStandsAndWhatTheNextStepDoes) {
    const LessonRun run = SearchLesson(GetParam().board, GetParam().start);
    const std::int32_t steps = run.StepCount();
    for (std::int32_t s = 1; s <= steps; ++s) {
        const StepExplanation e = ExplainStep(run, s);
        const Onward onward = OnwardFrom(e);
        const int length = run.PathLength(s);
        ASSERT_EQ(onward.square, length > 0 ? run.At(s, length) : run.Start()) << "step " << s;
        ASSERT_EQ(onward.returned, run.IsRetreat(s) && length > 0) << "step " << s;
        const bool forward = s < steps && run.PathLength(s + 1) > length;
        if (forward) {
            ASSERT_NE(onward.next, 0) << "step " << s;
            ASSERT_EQ(JumpTarget(onward.square, onward.next, run.Shape()),
                      run.At(s + 1, length + 1))
                << "step " << s;
        } else {
            ASSERT_EQ(onward.next, 0) << "step " << s;
        }
        ASSERT_EQ(std::count(onward.jumps.begin(), onward.jumps.end(), JumpState::Next),
                  forward ? 1 : 0)
            << "step " << s;
        if (forward) {
            ASSERT_EQ(onward.jumps[static_cast<std::size_t>(onward.next - 1)], JumpState::Next);
        }
        ASSERT_EQ(CodeAt(e).jump, onward.next) << "step " << s;
        const CallStack stack = CallStackAt(run, e);
        if (stack.depth > 0) {
            ASSERT_EQ(stack.frames[static_cast<std::size_t>(stack.highlighted)].jump, onward.next)
                << "step " << s;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, OnwardAtEveryLessonStep,
                         ::testing::Values(LessonRewalkCase{"3x4_a1", {3, 4}, {1, 1}},
                                           LessonRewalkCase{"4x5_a1", {4, 5}, {1, 1}},
                                           LessonRewalkCase{"5x4_c2", {5, 4}, {3, 2}}),
                         ::testing::PrintToStringParamName());

// --- Steps of a lesson run on 3x4 from a1, worked out by hand ---

struct LessonStep {
    const char* name;
    std::int32_t step;
    Kind kind;
    int move;
    const char* square;
    const char* previous;
    int entryJump;
    int nextJump;
    int tour;
    const char* jumps;
    const char* returnJumps;
    int returnNextJump;
    const char* innermost;
    CodeLine line;
    int codeJump;
};
std::ostream& operator<<(std::ostream& out, const LessonStep& h) {
    return out << h.name;
}

class On3x4FromA1 : public ::testing::TestWithParam<LessonStep> {};

TEST_P(On3x4FromA1, ExplainsTheStepAsWorkedOutByHand) {
    const LessonStep& h = GetParam();
    const LessonRun run = SearchLesson({3, 4}, {1, 1});
    const StepExplanation e = ExplainStep(run, h.step);
    EXPECT_EQ(e.step, h.step);
    EXPECT_EQ(e.board, (BoardShape{3, 4}));
    EXPECT_EQ(SearchCodeLineFor(CodeLine::IfLastMove, e.board), "    если номер = 12:");
    EXPECT_EQ(e.kind, h.kind);
    EXPECT_EQ(e.move, h.move);
    EXPECT_EQ(Name(e.square), h.square);
    EXPECT_EQ(Name(e.previous), h.previous);
    EXPECT_EQ(e.entryJump, h.entryJump);
    EXPECT_EQ(e.nextJump, h.nextJump);
    EXPECT_EQ(e.tour, h.tour);
    EXPECT_EQ(StateLetters(e), h.jumps);
    EXPECT_EQ(StateLetters(e.returnJumps), h.returnJumps);
    EXPECT_EQ(e.returnNextJump, h.returnNextJump);
    EXPECT_EQ(Innermost(CallStackAt(run, e)), h.innermost);
    const CodeStep code = CodeAt(e);
    EXPECT_EQ(SearchCodeLine(code.line), SearchCodeLine(h.line));
    EXPECT_EQ(code.jump, h.codeJump);
}

// The tours are a1 b3 c1 a2 b4 c2 a3 c4 b2 a4 c3 b1 at step 12 and a1 b3 c1 a2 b4 c2 a3 b1 c3 a4
// b2 c4 at step 22; the run has 134 steps.
INSTANTIATE_TEST_SUITE_P(
    Steps, On3x4FromA1,
    ::testing::Values(
        // b3's jumps 1 and 8 land on c5 and a5, squares of the 5x5 board but not of this one;
        // d4, d2, a2 and a4 are off both, a1 is taken, so c1 by jump 4 comes next.
        LessonStep{"EntryWithJumpsOffTheSmallBoard", 2, Kind::Entry, 2, "b3", "a1", 1, 4, 0,
                   "xxxnpxxx", "xxxxxxxx", 0, "2: b3 4", CodeLine::Enter, 4},
        // The 12th move fills the board: c3 and a3 are taken, the rest off the board.
        LessonStep{"FirstTour", 12, Kind::Entry, 12, "b1", "c3", 5, 0, 1, "pxxxxxxp", "xxxxxxxx", 0,
                   "12: b1 0", CodeLine::RecordTour, 0},
        // Back on c3, whose jump 8 to b5 leaves the board: a2 and a4 are taken, so c3 backs up.
        LessonStep{"RetreatAfterTheFirstTour", 13, Kind::Retreat, 12, "b1", "c3", 5, 0, 0,
                   "pxxxxxxp", "xxxxtppx", 0, "11: c3 0", CodeLine::ClearAndReturn, 0},
        // Back on a3 from c4: b5 lies off the board, c2 is taken, so b1 by jump 4 comes next.
        LessonStep{"RetreatToASquareWithJumpsLeft", 17, Kind::Retreat, 8, "c4", "a3", 2, 0, 0,
                   "xxxxtpxx", "xtpnxxxx", 4, "7: a3 4", CodeLine::ClearAndReturn, 4},
        LessonStep{"SecondTour", 22, Kind::Entry, 12, "c4", "b2", 1, 0, 2, "xxxxppxx", "xxxxxxxx",
                   0, "12: c4 0", CodeLine::RecordTour, 0},
        LessonStep{"LastStep", 134, Kind::Retreat, 1, "a1", "-", 0, 0, 0, "ttxxxxxx", "xxxxxxxx", 0,
                   "0", CodeLine::ClearAndReturn, 0}),
    ::testing::PrintToStringParamName());

// The targets of the jumps from a corner and from the centre, in the order they are tried, and
// from b3 on the 5x5 board and on a 3x4 one, where c5 and a5 lie off the board.
TEST(JumpTarget, FollowsTheClockwiseOrder) {
    std::string fromC3, fromA1, fromB3, fromB3On3x4;
    for (int j = 1; j <= 8; ++j) {
        fromC3 += Name(JumpTarget({3, 3}, j)) + " ";
        fromA1 += Name(JumpTarget({1, 1}, j)) + " ";
        fromB3 += Name(JumpTarget({2, 3}, j)) + " ";
        fromB3On3x4 += Name(JumpTarget({2, 3}, j, {3, 4})) + " ";
    }
    EXPECT_EQ(fromC3, "d5 e4 e2 d1 b1 a2 a4 b5 ");
    EXPECT_EQ(fromA1, "b3 c2 - - - - - - ");
    EXPECT_EQ(fromB3, "c5 d4 d2 c1 a1 - - a5 ");
    EXPECT_EQ(fromB3On3x4, "- - - c1 a1 - - - ");
}

// The one figure of the code that depends on the board: the number of its last move.
TEST(SearchCode, NamesTheBoardsLastMove) {
    for (const auto& [board, ifLastMove] : {std::pair{FullBoard, "    если номер = 25:"},
                                            std::pair{BoardShape{3, 4}, "    если номер = 12:"},
                                            std::pair{BoardShape{3, 3}, "    если номер = 9:"}}) {
        for (std::size_t i = 0; i < SearchCodeLineCount; ++i) {
            const auto line = static_cast<CodeLine>(i);
            EXPECT_EQ(SearchCodeLineFor(line, board), line == CodeLine::IfLastMove
                                                          ? std::string(ifLastMove)
                                                          : std::string(SearchCodeLine(line)))
                << board.cols << "x" << board.rows << ", line " << i;
        }
    }
}

} // namespace
} // namespace knight
