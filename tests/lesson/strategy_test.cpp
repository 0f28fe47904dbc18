// The strategies a lesson's search may follow, against the program's own lesson search and
// against a walk of the search written again here: what the order changes and what it does not.
#include "lesson/lessonboards.h"
#include "lesson/lessonsearch.h"
#include "lesson/quiz.h"
#include "lesson/strategy.h"
#include "lesson/strategyrun.h"
#include "run/callstack.h"
#include "run/stepexplain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

using namespace knight;

using Tour = std::vector<Square>;

struct Walked {
    std::int64_t steps = 0;
    std::int64_t first = 0; // the step of the first tour
    std::vector<Tour> tours;
};

// The exhaustive search in a given order, as plainly as it can be written.
void Walk(BoardShape board, Square at, const JumpOrder& order, std::vector<Square>& path,
          bool (&taken)[BoardSize + 1][BoardSize + 1], Walked& walked) {
    static constexpr int D[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                    {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    taken[at.col][at.row] = true;
    path.push_back(at);
    ++walked.steps;
    if (static_cast<int>(path.size()) == board.Squares()) {
        if (walked.first == 0)
            walked.first = walked.steps;
        walked.tours.push_back(path);
    } else {
        for (const int j : order) {
            const int c = at.col + D[j - 1][0], r = at.row + D[j - 1][1];
            if (c >= 1 && c <= board.cols && r >= 1 && r <= board.rows && !taken[c][r])
                Walk(board, {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)}, order,
                     path, taken, walked);
        }
    }
    path.pop_back();
    taken[at.col][at.row] = false;
    ++walked.steps;
}

Walked WalkInOrder(BoardShape board, Square start, const JumpOrder& order) {
    Walked walked;
    std::vector<Square> path;
    bool taken[BoardSize + 1][BoardSize + 1] = {};
    Walk(board, start, order, path, taken, walked);
    return walked;
}

// The tours as a set of their squares' numbers: the same tours, in whatever order found.
std::set<std::vector<int>> AsSet(const std::vector<Tour>& tours) {
    std::set<std::vector<int>> set;
    for (const Tour& t : tours) {
        std::vector<int> numbers;
        for (const Square s : t)
            numbers.push_back(SquareNumber(s));
        set.insert(numbers);
    }
    return set;
}

struct Case {
    const char* name;
    BoardShape board;
    Square start;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const BoardShape board : LessonBoards)
        cases.push_back({"lesson from a1", board, {1, 1}});
    cases.push_back({"4x5 from b2", {4, 5}, {2, 2}});
    cases.push_back({"5x5 from a1", FullBoard, {1, 1}});
    cases.push_back({"5x5 from c3", FullBoard, {3, 3}});
    return cases;
}

class Strategies : public testing::TestWithParam<Case> {};

// The fixed order is the program's own search, step for step; every other order, the cut
// aside, searches just as much and finds the same tours, only at other steps.
TEST_P(Strategies, AnOrderChangesWhenATourIsFoundNotHowMuchIsSearched) {
    const Case& c = GetParam();
    const LessonRun kept = SearchLesson(c.board, c.start);
    std::vector<Tour> fixedTours;
    const StrategyFigures fixed = SearchWithStrategy(c.board, c.start, {}, &fixedTours);
    EXPECT_EQ(fixed.steps, kept.StepCount());
    EXPECT_EQ(fixed.tours, kept.TourCount());
    EXPECT_EQ(fixed.stepsToFirstTour, kept.TourCount() > 0 ? kept.TourStep(1) : 0);
    // A dead end: an entry that the next step backs out of, short of a tour.
    std::int64_t deadEnds = 0;
    for (std::int32_t s = 1; s < kept.StepCount(); ++s)
        if (!kept.IsRetreat(s) && kept.IsRetreat(s + 1) && kept.PathLength(s) < c.board.Squares())
            ++deadEnds;
    EXPECT_EQ(fixed.deadEnds, deadEnds);
    EXPECT_EQ(fixed.cuts, 0);

    std::mt19937 random(31);
    std::vector<JumpOrder> orders;
    for (int k = 0; k < 8; ++k)
        orders.push_back(RotatedOrder(k));
    for (int i = 0; i < 3; ++i) {
        JumpOrder order = FixedJumpOrder;
        std::shuffle(order.begin(), order.end(), random);
        orders.push_back(order);
    }
    for (const JumpOrder& order : orders) {
        std::vector<Tour> tours;
        const StrategyFigures f =
            SearchWithStrategy(c.board, c.start, {StrategyKind::Order, order}, &tours);
        const Walked walked = WalkInOrder(c.board, c.start, order);
        EXPECT_EQ(f.steps, fixed.steps) << order[0];
        EXPECT_EQ(f.steps, walked.steps);
        EXPECT_EQ(f.stepsToFirstTour, walked.first);
        EXPECT_EQ(tours, walked.tours);
        EXPECT_EQ(AsSet(tours), AsSet(fixedTours));
    }
}

// Warnsdorff's rule tries the jumps in another order at every square, so it too searches the
// whole tree; the cut searches less and loses no tour.
TEST_P(Strategies, WarnsdorffSearchesAllAndTheCutLosesNoTour) {
    const Case& c = GetParam();
    std::vector<Tour> fixedTours, warnsdorffTours, cutTours;
    const StrategyFigures fixed = SearchWithStrategy(c.board, c.start, {}, &fixedTours);
    const StrategyFigures warnsdorff =
        SearchWithStrategy(c.board, c.start, {StrategyKind::Warnsdorff}, &warnsdorffTours);
    const StrategyFigures cut =
        SearchWithStrategy(c.board, c.start, {StrategyKind::Cut}, &cutTours);
    EXPECT_EQ(warnsdorff.steps, fixed.steps);
    EXPECT_EQ(AsSet(warnsdorffTours), AsSet(fixedTours));
    EXPECT_EQ(cutTours, fixedTours); // the same order, only the hopeless branches left out
    EXPECT_LE(cut.steps, fixed.steps);
    if (fixed.tours > 0) {
        EXPECT_LE(warnsdorff.stepsToFirstTour, fixed.stepsToFirstTour);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, Strategies, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& row) {
                             return std::to_string(row.param.board.cols) + "x" +
                                    std::to_string(row.param.board.rows) + "_" +
                                    std::string(1, char('a' + row.param.start.col - 1)) +
                                    std::to_string(row.param.start.row) + "_" +
                                    std::to_string(row.index);
                         });

// From a1 on 5x5, Warnsdorff's rule goes straight to a tour: 25 steps in, none back; the cut
// searches two orders of magnitude less than the whole search.
TEST(Strategies5x5, WarnsdorffFindsATourWithoutBacktrackingAndTheCutSearchesFarLess) {
    const StrategyFigures fixed = SearchWithStrategy(FullBoard, {1, 1}, {});
    const StrategyFigures warnsdorff =
        SearchWithStrategy(FullBoard, {1, 1}, {StrategyKind::Warnsdorff});
    const StrategyFigures cut = SearchWithStrategy(FullBoard, {1, 1}, {StrategyKind::Cut});
    EXPECT_EQ(fixed.steps, 3'470'158);
    EXPECT_EQ(warnsdorff.stepsToFirstTour, SquareCount);
    EXPECT_EQ(cut.tours, 304);
    EXPECT_LT(cut.steps * 50, fixed.steps) << cut.steps;
}

TEST(JumpOrderText, TakesEachJumpOnceAndNothingElse) {
    struct Row {
        const char* text;
        std::optional<JumpOrder> order;
    };
    const Row rows[] = {
        {"12345678", FixedJumpOrder},
        {"3 1 2 4 5 6 7 8", JumpOrder{3, 1, 2, 4, 5, 6, 7, 8}},
        {"8,7,6,5,4,3,2,1", JumpOrder{8, 7, 6, 5, 4, 3, 2, 1}},
        {"1234567", std::nullopt},   // one short
        {"123456781", std::nullopt}, // one too many
        {"12345677", std::nullopt},  // one twice
        {"12345679", std::nullopt},  // no jump 9
        {"0123456", std::nullopt},
        {"1234567x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ParseJumpOrder(r.text), r.order) << r.text;
}

TEST(JumpOrderText, SaysWhatIsWrongInTheClasssWords) {
    struct Row {
        const char* text;
        const char* problem;
    };
    const Row rows[] = {
        {"31245678", ""},
        {"3, 1, 2, 4, 5, 6, 7, 8", ""},
        {"1234567", "Названо 7 прыжков из 8: не хватает 8."},
        {"1 3 5", "Названо 3 прыжка из 8: не хватает 2, 4, 6, 7, 8."},
        {"12345677", "Прыжок 7 назван дважды: каждый прыжок — один раз."},
        {"12345679", "«9» — не прыжок: прыжки называются цифрами от 1 до 8."},
        {"1234567ж", "«ж» — не прыжок: прыжки называются цифрами от 1 до 8."},
        {" ", "Порядок пуст: назовите все восемь прыжков, от 1 до 8, каждый один раз."},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(JumpOrderProblem(r.text), r.problem) << r.text;
        EXPECT_EQ(ParseJumpOrder(r.text).has_value(), std::string(r.problem).empty()) << r.text;
    }
}

// --- A strategy's run kept whole, and each step explained in its order ---

struct RunCase {
    const char* name;
    BoardShape board;
    Square start;
    Strategy strategy;
};
std::ostream& operator<<(std::ostream& out, const RunCase& c) {
    return out << c.name;
}

std::vector<RunCase> RunCases() {
    std::vector<RunCase> cases;
    const std::pair<const char*, Strategy> strategies[] = {
        {"order", {StrategyKind::Order, {3, 8, 1, 6, 2, 7, 4, 5}}},
        {"warnsdorff", {StrategyKind::Warnsdorff}},
        {"cut", {StrategyKind::Cut}},
    };
    for (const auto& [name, strategy] : strategies) {
        for (const BoardShape board : LessonBoards)
            cases.push_back({name, board, {1, 1}, strategy});
        cases.push_back({name, {4, 5}, {2, 2}, strategy});
    }
    cases.push_back({"cut", FullBoard, {1, 1}, {StrategyKind::Cut}});
    return cases;
}

class StrategyRuns : public testing::TestWithParam<RunCase> {};

// Free squares one jump on from `at`, the path's squares being taken: counted here afresh.
int FreeAround(BoardShape board, Square at, const bool (&taken)[BoardSize + 1][BoardSize + 1]) {
    int n = 0;
    for (int j = 1; j <= 8; ++j)
        if (const Square t = JumpTarget(at, j, board); t.col != 0 && !taken[t.col][t.row])
            ++n;
    return n;
}

// The run keeps the search's steps, and every step's explanation follows them: the jump the
// search takes next from a square is the first free one in the plan's order that is neither
// tried nor cut; Warnsdorff's order rises with the onward count and a cut's reason holds, both
// counted again here from the path.
TEST_P(StrategyRuns, KeepTheStepsAndExplainThemInTheStrategysOrder) {
    const RunCase& c = GetParam();
    const StrategyRun run = SearchStrategyRun(c.board, c.start, c.strategy);
    std::vector<Tour> tours;
    const StrategyFigures figures = SearchWithStrategy(c.board, c.start, c.strategy, &tours);
    ASSERT_EQ(run.StepCount(), figures.steps);
    ASSERT_EQ(run.TourCount(), figures.tours);
    EXPECT_EQ(run.Figures(), figures);
    for (std::int32_t k = 1; k <= run.TourCount(); ++k) {
        const PackedPath& path = run.Packed(run.TourStep(k));
        ASSERT_EQ(path.Length(), c.board.Squares());
        for (int m = 1; m <= path.Length(); ++m)
            EXPECT_EQ(path.At(m), tours[static_cast<std::size_t>(k - 1)][m - 1]);
    }

    for (std::int32_t s = 1; s < run.StepCount(); ++s) {
        const StepExplanation e = ExplainStep(run, s);
        const Onward onward = OnwardFrom(e);
        const bool entersNext = run.PathLength(s + 1) > run.PathLength(s);
        const JumpPlan& plan = onward.plan;
        // Where the next step goes, told by the snapshots alone.
        int taken = 0;
        if (entersNext)
            for (int j = 1; j <= 8; ++j)
                if (JumpTarget(onward.square, j, c.board) == run.At(s + 1, run.PathLength(s + 1)))
                    taken = j;
        ASSERT_EQ(onward.next, taken) << "step " << s;
        for (int j = 1; j <= 8; ++j) {
            const JumpState state = onward.jumps[static_cast<std::size_t>(j - 1)];
            // The next one comes after every one tried and before every one not tried.
            if (state == JumpState::NotTried) {
                EXPECT_TRUE(taken != 0 && plan.Place(taken) < plan.Place(j)) << "step " << s;
            }
            if (state == JumpState::Tried && taken != 0) {
                EXPECT_LT(plan.Place(j), plan.Place(taken)) << "step " << s;
            }
        }
        // The quiz takes the next jump's place, and nothing else, for right.
        EXPECT_EQ(quiz::RightAnswer(e), plan.Place(taken));
        for (int answer = quiz::Back; answer <= 8; ++answer)
            EXPECT_EQ(quiz::Judge(e, answer).right, answer == plan.Place(taken)) << "step " << s;

        if (e.kind != StepExplanation::Kind::Entry)
            continue;
        bool onPath[BoardSize + 1][BoardSize + 1] = {};
        for (int m = 1; m <= e.move; ++m)
            onPath[run.At(s, m).col][run.At(s, m).row] = true;
        if (c.strategy.kind == StrategyKind::Warnsdorff) {
            int last = -1;
            for (const std::uint8_t j : plan.order) {
                const Square t = JumpTarget(e.square, j, c.board);
                if (t.col == 0 || onPath[t.col][t.row])
                    continue;
                const int onwardCount = FreeAround(c.board, t, onPath);
                EXPECT_EQ(plan.onward[j - 1u], onwardCount) << "step " << s;
                EXPECT_LE(last, onwardCount) << "step " << s;
                last = onwardCount;
            }
        }
        for (int j = 1; j <= 8; ++j) {
            if (!plan.IsCut(j))
                continue;
            // With the knight on the target, the reason's squares are free and have no way in,
            // or one each.
            const Square t = JumpTarget(e.square, j, c.board);
            onPath[t.col][t.row] = true;
            const CutReason& why = plan.cut[static_cast<std::size_t>(j - 1)];
            const auto ways = [&](Square q) {
                EXPECT_FALSE(onPath[q.col][q.row]);
                int n = FreeAround(c.board, q, onPath);
                for (int k = 1; k <= 8; ++k)
                    n += JumpTarget(q, k, c.board) == t ? 1 : 0;
                return n;
            };
            if (why.second.col == 0) {
                EXPECT_EQ(ways(why.lone), 0) << "step " << s;
            } else {
                EXPECT_EQ(ways(why.lone), 1) << "step " << s;
                EXPECT_EQ(ways(why.second), 1) << "step " << s;
            }
            onPath[t.col][t.row] = false;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, StrategyRuns, testing::ValuesIn(RunCases()),
                         [](const testing::TestParamInfo<RunCase>& row) {
                             return std::string(row.param.name) + "_" +
                                    std::to_string(row.param.board.cols) + "x" +
                                    std::to_string(row.param.board.rows) + "_" +
                                    std::to_string(row.index);
                         });

// An order of the class's own that is the fixed order explains every step as the lesson run
// in the fixed order does: the same states, jumps and stack, only another rule's name.
TEST(StrategyRuns, TheFixedOrderTypedExplainsAsTheLessonRun) {
    for (const BoardShape board : LessonBoards) {
        const LessonRun lesson = SearchLesson(board, {1, 1});
        const StrategyRun typed =
            SearchStrategyRun(board, {1, 1}, {StrategyKind::Order, FixedJumpOrder});
        ASSERT_EQ(typed.StepCount(), lesson.StepCount());
        for (std::int32_t s = 1; s <= lesson.StepCount(); ++s) {
            StepExplanation a = ExplainStep(lesson, s);
            StepExplanation b = ExplainStep(typed, s);
            EXPECT_EQ(CallStackAt(lesson, a), CallStackAt(typed, b)) << s;
            b.plan.rule = b.previousPlan.rule = JumpPlan::Rule::Fixed;
            ASSERT_EQ(a, b) << board.cols << "x" << board.rows << " step " << s;
        }
    }
}

TEST(StrategyRuns, RefuseWhatALessonRefuses) {
    EXPECT_THROW(SearchStrategyRun({2, 4}, {1, 1}, {StrategyKind::Cut}), LessonInputError);
    EXPECT_THROW(SearchStrategyRun({3, 4}, {4, 1}, {StrategyKind::Warnsdorff}), LessonInputError);
}

} // namespace
