// The cursors of the browser and the replay over a made-up finished run, so that the ends of the
// cycles, jumps longer than the run and runs with one tour or none can all be set up directly.
#include "engine/runstate.h"
#include "run/browse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace knight {
namespace {

// Puts a run of `steps` steps whose tours were completed at `tourSteps` into the run state, and
// clears it again afterwards: the state is process-wide and other tests run real searches.
class MadeUpRun {
public:
    // Fills the state the way a finished search would, with tours numbered from 1, so slot 0 of
    // SolutionSteps is left alone. Both cursors start at 0, the value the tests use for nothing
    // shown yet. The tour steps are copied as given, with no sorting or range check, so callers
    // list them in ascending order and within `steps`.
    MadeUpRun(std::int32_t steps, std::initializer_list<std::int32_t> tourSteps) {
        State.StepCount = steps;
        State.SolutionCount = static_cast<std::int32_t>(tourSteps.size());
        std::copy(tourSteps.begin(), tourSteps.end(), &State.SolutionSteps[1]);
        State.ShownSolution = 0;
        State.ReplayStep = 0;
    }
    // The fill must come before the counts are zeroed, since SolutionCount tells it how many slots
    // to clear.
    ~MadeUpRun() {
        std::fill_n(&State.SolutionSteps[1], State.SolutionCount, 0);
        State.StepCount = State.SolutionCount = State.ShownSolution = State.ReplayStep = 0;
    }
    // A copy would bring a second destructor, which would wipe the shared state while the first
    // object still stood for a run.
    MadeUpRun(const MadeUpRun&) = delete;
    MadeUpRun& operator=(const MadeUpRun&) = delete;
};

// One jump of the replay cursor: `current` is 0 when no step is shown yet, otherwise 1..steps, and
// `delta` is negative for going back. `expected` lies in 1..steps in every row.
struct StepMove {
    const char* name;
    std::int32_t steps;
    std::int32_t current;
    std::int32_t delta;
    std::int32_t expected;
};
// GoogleTest prints a parameter through this operator, so a failure shows the row's name instead
// of its raw bytes.
std::ostream& operator<<(std::ostream& out, const StepMove& m) {
    return out << m.name;
}

class ReplayStepByTest : public ::testing::TestWithParam<StepMove> {};

TEST_P(ReplayStepByTest, WrapsRoundTheCycleOfSteps) {
    const StepMove& m = GetParam();
    // ReplayStepBy is given no run length, so the made-up run has to be in State, and stay alive,
    // while it is called.
    MadeUpRun run(m.steps, {});
    EXPECT_EQ(ReplayStepBy(m.current, m.delta), m.expected);
    if (m.delta == 1) {
        EXPECT_EQ(NextReplayStep(m.current), m.expected); // the tick's own rule agrees
    }
    if (m.delta == -1) {
        EXPECT_EQ(PreviousReplayStep(m.current), m.expected);
    }
}

// Steps form a ring from 1 to the last: 2000 + 1000 = 3000 in a run of 2500 lands on 500, and 10 -
// 1000 = -990 lands on 1510. From 0 the cursor stands just outside the ring on the side it moves
// from. Forward, 0 + 1000 gives 1000; backward it counts from one past the last step, so 2501 -
// 1000 gives 1501, not 1500. In a run of 10 the same rule gives 11 - 1000 = -989, which wraps to
// 1.
INSTANTIATE_TEST_SUITE_P(
    Steps, ReplayStepByTest,
    ::testing::Values(
        StepMove{"ForwardInside", 2500, 57, 1, 58}, StepMove{"BackInside", 2500, 57, -1, 56},
        StepMove{"BackFromFirst", 2500, 1, -1, 2500}, StepMove{"ForwardFromLast", 2500, 2500, 1, 1},
        StepMove{"ForwardFromNothing", 2500, 0, 1, 1},
        StepMove{"BackFromNothing", 2500, 0, -1, 2500},
        StepMove{"PageForwardInside", 2500, 1, 1000, 1001},
        StepMove{"PageForwardToLast", 2500, 1500, 1000, 2500},
        StepMove{"PageForwardPastLast", 2500, 1501, 1000, 1},
        StepMove{"PageForwardAcrossEnd", 2500, 2000, 1000, 500},
        StepMove{"PageBackAcrossStart", 2500, 10, -1000, 1510},
        StepMove{"PageBackToFirst", 2500, 1001, -1000, 1},
        StepMove{"PageForwardFromNothing", 2500, 0, 1000, 1000},
        StepMove{"PageBackFromNothing", 2500, 0, -1000, 1501},
        // A run shorter than a page goes round more than once.
        StepMove{"PageForwardInShortRun", 10, 3, 1000, 3},
        StepMove{"PageBackInShortRun", 10, 3, -1000, 3},
        StepMove{"PageForwardFromNothingInShortRun", 10, 0, 1000, 10},
        StepMove{"PageBackFromNothingInShortRun", 10, 0, -1000, 1},
        // The shortest run there is: entry into the start square and retreat.
        StepMove{"ForwardInShortestRun", 2, 2, 1, 1}, StepMove{"BackInShortestRun", 2, 1, -1, 2}),
    [](const auto& row) { return std::string(row.param.name); });

// `tours` holds the steps at which tours were completed, in ascending order. `next` and `previous`
// are steps too, not tour numbers, and are nullopt only when the run has no tours.
struct TourMove {
    const char* name;
    std::vector<std::int32_t> tours;
    std::int32_t current;
    std::optional<std::int32_t> next;
    std::optional<std::int32_t> previous;
};
std::ostream& operator<<(std::ostream& out, const TourMove& m) {
    return out << m.name;
}

// A run that is not the main one, such as a lesson's: only its tours are read.
class ToursOnly final : public RecordedRun {
public:
    explicit ToursOnly(std::vector<std::int32_t> tours) : tours_(std::move(tours)) {}
    BoardShape Shape() const override { return {3, 4}; }
    std::int32_t StepCount() const override { return 2500; }
    // Every step shares this one path. The reference points into the object, so it is valid only
    // as long as the object lives.
    const PackedPath& Packed(std::int32_t) const override { return path_; }
    std::int32_t TourCount() const override { return static_cast<std::int32_t>(tours_.size()); }
    // Tours are numbered from 1. Asking for tour 0 or one past the last makes at() throw, so an
    // off-by-one in the search fails the test instead of reading stray memory.
    std::int32_t TourStep(std::int32_t k) const override {
        return tours_.at(static_cast<std::size_t>(k - 1));
    }

private:
    std::vector<std::int32_t> tours_;
    PackedPath path_{};
};

class TourStepTest : public ::testing::TestWithParam<TourMove> {};

TEST_P(TourStepTest, FindsTheNearestTourOnEachSideAndWraps) {
    const TourMove& m = GetParam();
    // The constructor takes an initializer_list, which a vector cannot become, so the run starts
    // without tours and the row's own are put in by hand below.
    MadeUpRun run(2500, {});
    State.SolutionCount = static_cast<std::int32_t>(m.tours.size());
    std::copy(m.tours.begin(), m.tours.end(), &State.SolutionSteps[1]);
    EXPECT_EQ(NextTourStep(m.current), m.next);
    EXPECT_EQ(PreviousTourStep(m.current), m.previous);
    // Any other run by the same rule, whatever State holds.
    const ToursOnly other(m.tours);
    // With the count at 0 State offers no tours, so in the rows that have some a right answer can
    // only come from `other`.
    State.SolutionCount = 0;
    EXPECT_EQ(NextTourStep(other, m.current), m.next);
    EXPECT_EQ(PreviousTourStep(other, m.current), m.previous);
}

const std::vector<std::int32_t> ThreeTours = {100, 1500, 2400};

// The search is strict on both sides: standing on tour step 1500 gives 2400 and 100, never 1500
// itself. Past either end it wraps, so 2500 leads on to 100, and 0 leads back to 2400. With a
// single tour both directions give that tour, even when the cursor is already on it.
INSTANTIATE_TEST_SUITE_P(
    Tours, TourStepTest,
    ::testing::Values(TourMove{"FromNothing", ThreeTours, 0, 100, 2400},
                      TourMove{"FromFirstStep", ThreeTours, 1, 100, 2400},
                      TourMove{"JustBeforeATour", ThreeTours, 1499, 1500, 100},
                      TourMove{"OnATour", ThreeTours, 1500, 2400, 100},
                      TourMove{"JustAfterATour", ThreeTours, 1501, 2400, 1500},
                      TourMove{"OnTheFirstTour", ThreeTours, 100, 1500, 2400},
                      TourMove{"OnTheLastTour", ThreeTours, 2400, 100, 1500},
                      TourMove{"AfterTheLastTour", ThreeTours, 2500, 100, 2400},
                      TourMove{"OnTheOnlyTour", {100}, 100, 100, 100},
                      TourMove{"BeforeTheOnlyTour", {100}, 7, 100, 100},
                      TourMove{"AfterTheOnlyTour", {100}, 2000, 100, 100},
                      TourMove{"BetweenTwoOfFour", {10, 20, 30, 40}, 25, 30, 20},
                      TourMove{"NoTours", {}, 57, std::nullopt, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Browser, FirstLastAndNumberedToursMoveTheCursorOnlyToToursThatExist) {
    {
        // The inner block ends this run before the next is set up; both use the same State, so
        // their lifetimes must not overlap.
        MadeUpRun run(2500, {100, 1500, 2400});
        EXPECT_TRUE(LastSolution());
        EXPECT_EQ(State.ShownSolution, 3);
        EXPECT_TRUE(FirstSolution());
        EXPECT_EQ(State.ShownSolution, 1);
        EXPECT_TRUE(GoToSolution(2));
        EXPECT_EQ(State.ShownSolution, 2);
        // 0 and 4 lie just outside tours 1..3. A refused move returns false and leaves the cursor
        // where it was, here on 2.
        EXPECT_FALSE(GoToSolution(0));
        EXPECT_FALSE(GoToSolution(4));
        EXPECT_EQ(State.ShownSolution, 2);
    }
    MadeUpRun withoutTours(2500, {});
    EXPECT_FALSE(FirstSolution());
    EXPECT_FALSE(LastSolution());
    EXPECT_FALSE(GoToSolution(1));
    EXPECT_FALSE(NextSolution());
    EXPECT_FALSE(PreviousSolution());
    EXPECT_EQ(State.ShownSolution, 0);
}

// One typed text judged against both ranges; nullopt means it is refused.
struct NumberText {
    const char* name;
    const char* text;
    std::optional<std::int32_t> step; // of a run of 2500 steps
    std::optional<std::int32_t> tour; // of a run of 3 tours
};
std::ostream& operator<<(std::ostream& out, const NumberText& n) {
    return out << n.name;
}

class NumberTextTest : public ::testing::TestWithParam<NumberText> {};

TEST_P(NumberTextTest, TakesOnlyANumberInRange) {
    const NumberText& n = GetParam();
    {
        MadeUpRun run(2500, {100, 1500, 2400});
        EXPECT_EQ(ParseStepNumber(n.text), n.step);
        EXPECT_EQ(ParseSolutionNumber(n.text), n.tour);
    }
    // A step of another run of as many steps, with nothing in State.
    EXPECT_EQ(ParseStepNumber(n.text, 2500), n.step);
}

// Spaces around the digits and leading zeros are accepted, but a tab, a sign, a space between
// digits or any other character refuses the whole text. "12a" is not read as 12. A number too
// large for 32 bits is refused as well, not wrapped into range. "4" shows the two limits apart: a
// valid step of 2500, but no tour of 3.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberTextTest,
    ::testing::Values(NumberText{"One", "1", 1, 1}, NumberText{"LastTour", "3", 3, 3},
                      NumberText{"PastLastTour", "4", 4, std::nullopt},
                      NumberText{"LastStep", "2500", 2500, std::nullopt},
                      NumberText{"PastLastStep", "2501", std::nullopt, std::nullopt},
                      NumberText{"Zero", "0", std::nullopt, std::nullopt},
                      NumberText{"Empty", "", std::nullopt, std::nullopt},
                      NumberText{"Spaces", "   ", std::nullopt, std::nullopt},
                      NumberText{"SpacesAround", "  57 ", 57, std::nullopt},
                      NumberText{"LeadingZeros", "0002", 2, 2},
                      NumberText{"SpaceInside", "5 7", std::nullopt, std::nullopt},
                      NumberText{"Plus", "+5", std::nullopt, std::nullopt},
                      NumberText{"Minus", "-1", std::nullopt, std::nullopt},
                      NumberText{"Letters", "abc", std::nullopt, std::nullopt},
                      NumberText{"TrailingLetter", "12a", std::nullopt, std::nullopt},
                      NumberText{"Fraction", "1.5", std::nullopt, std::nullopt},
                      NumberText{"Tab", "\t2", std::nullopt, std::nullopt},
                      NumberText{"BeyondInt32", "99999999999", std::nullopt, std::nullopt},
                      NumberText{"ArabicIndicTwo", "\xD9\xA2", std::nullopt, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

// With both counts at 0 the range 1..count is empty, so even "1" must be refused.
TEST(NumberText, NothingIsANumberOfAResetRun) {
    MadeUpRun run(0, {});
    EXPECT_EQ(ParseStepNumber("1"), std::nullopt);
    EXPECT_EQ(ParseSolutionNumber("1"), std::nullopt);
}

struct PageRow {
    const char* name;
    std::int32_t steps;
    std::int32_t page;
};
std::ostream& operator<<(std::ostream& out, const PageRow& p) {
    return out << p.name;
}

class ReplayPageTest : public ::testing::TestWithParam<PageRow> {};

// The page is the largest of 10, 100 and 1000 that fits into the run at least a hundred times:
// 9999 steps give 10, while 10000 = 100 * 100 give 100. Runs too short even for 10 still get 10,
// and 1000 is the cap, although 3658842 steps would have room for 10000. A run of 0 steps gives
// 1000.
TEST_P(ReplayPageTest, IsAPowerOfTenTheRunHoldsAHundredTimes) {
    EXPECT_EQ(ReplayPage(GetParam().steps), GetParam().page);
}

// The lesson boards' runs from a1 and the shortest and longest 5x5 runs (c3, a2).
INSTANTIATE_TEST_SUITE_P(
    Pages, ReplayPageTest,
    ::testing::Values(PageRow{"NoRunYet", 0, 1000}, PageRow{"ShortestRun", 2, 10},
                      PageRow{"Lesson3x4", 134, 10}, PageRow{"Lesson4x4", 4446, 10},
                      PageRow{"JustBelow100", 9999, 10}, PageRow{"Exactly100Pages", 10000, 100},
                      PageRow{"Lesson4x5", 71322, 100}, PageRow{"JustBelow1000", 99999, 100},
                      PageRow{"Exactly1000", 100000, 1000}, PageRow{"Shortest5x5", 1283154, 1000},
                      PageRow{"Longest5x5", 3658842, 1000}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace knight

// Plus and Minus step along the ladder of round speeds: each way from anywhere, and back to
// exactly where they began from a rung, never past the replay's range.
TEST(ReplaySpeed, StepsAlongTheLadderAndComesBackExactly) {
    // Intervals between steps, so a smaller number is a faster replay.
    struct Case {
        int from, faster, slower;
    };
    // From a rung the move goes to its neighbour, and from between rungs to the nearest one on
    // that side: 125 gives 100 or 200. At the ends the value stays put, 1 when going faster and
    // 5000 when going slower.
    const Case cases[] = {{1000, 500, 2000}, {1, 1, 2},          {5000, 2000, 5000},
                          {125, 100, 200},   {3000, 2000, 5000}, {2, 1, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(knight::FasterReplayInterval(c.from), c.faster) << c.from;
        EXPECT_EQ(knight::SlowerReplayInterval(c.from), c.slower) << c.from;
    }
    // Nine presses take 1000 down to 1. The way back is the stricter half: going down stops at 1
    // however many presses are left over, but 1000 is not the top rung, so a ladder with fewer
    // rungs between them would overshoot it on the way up.
    int ms = 1000;
    for (int i = 0; i < 9; ++i)
        ms = knight::FasterReplayInterval(ms);
    EXPECT_EQ(ms, 1);
    for (int i = 0; i < 9; ++i)
        ms = knight::SlowerReplayInterval(ms);
    EXPECT_EQ(ms, 1000);
}
