// The strategies a lesson's search may follow, against the program's own lesson search and
// against a walk of the search written again here: what the order changes and what it does not.
#include "lesson/lessonboards.h"
#include "lesson/lessonsearch.h"
#include "lesson/strategy.h"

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

} // namespace
