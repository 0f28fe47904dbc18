// The search against independent figures: published tour counts, path counts from a separate
// walk, and the recorded history checked step by step.
#include "engine/runstate.h"
#include "engine/search.h"
#include "lesson/lessonsearch.h"
#include "support/pathcount.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace knight {
namespace {

Square Sq(std::string_view text) {
    return {static_cast<std::uint8_t>(text[0] - 'a' + 1), static_cast<std::uint8_t>(text[1] - '0')};
}

// What a run does around the engine, without a window or a report.
void SearchFrom(Square start, StepsKept kept = StepsKept::Every) {
    std::memset(State.SolutionSteps, 0, sizeof State.SolutionSteps);
    State.SolutionCount = 0;
    State.StepCount = 0;
    std::memset(State.PathCol, 0, sizeof State.PathCol);
    std::memset(State.PathRow, 0, sizeof State.PathRow);
    std::memset(State.Visited, 0, sizeof State.Visited);
    State.PathCol[1] = start.col;
    State.PathRow[1] = start.row;
    State.Visited[start.col][start.row] = 1;
    kept == StepsKept::Every ? ExtendPath(1) : ExtendPathKeepingTours(1);
}

int PathLength(std::int32_t step) {
    int length = 0;
    while (length < SquareCount && State.StepHistory.Col(step, length + 1) != 0)
        ++length;
    return length;
}

// The path at a step as "a1 b3 c5 ", each square followed by one space.
std::string PathText(std::int32_t step) {
    std::string out;
    for (int m = 1; m <= PathLength(step); ++m) {
        const Square s = State.StepHistory.At(step, m);
        out += {static_cast<char>('a' + s.col - 1), static_cast<char>('0' + s.row), ' '};
    }
    return out;
}

// Holds each step and tour of a lesson search against the main run's history as it comes, so
// that nothing but the main run's history is kept.
class AgainstMainRun final : public LessonSink {
public:
    void Step(std::int32_t step, const PackedPath& path) override {
        if (step > State.StepCount)
            Mismatch("step " + std::to_string(step) + " lies past the main run's last step");
        else if (!(path == State.StepHistory.Packed(step)))
            Mismatch("step " + std::to_string(step) + " holds another path");
    }
    void Tour(std::int32_t tour, std::int32_t step) override {
        if (tour > State.SolutionCount || State.SolutionSteps[tour] != step)
            Mismatch("tour " + std::to_string(tour) + " completed at step " + std::to_string(step));
    }
    int Mismatches() const { return mismatches_; }

private:
    void Mismatch(const std::string& what) {
        if (++mismatches_ <= 5)
            ADD_FAILURE() << "the lesson search on 5x5: " << what;
    }
    int mismatches_ = 0;
};

bool AllZero(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    return std::all_of(b, b + n, [](unsigned char c) { return c == 0; });
}

TEST(Search, ToursAndStepsFromEverySquareMatchIndependentFigures) {
    // Tours by start square, as published for the 5x5 board.
    const std::map<int, std::vector<std::string>> published = {
        {304, {"a1", "a5", "e1", "e5"}},
        {0, {"a2", "a4", "b1", "b5", "d1", "d5", "e2", "e4", "b3", "c2", "c4", "d3"}},
        {56, {"a3", "c1", "c5", "e3", "b2", "b4", "d2", "d4"}},
        {64, {"c3"}},
    };
    std::map<std::string, std::int32_t> steps;
    long total = 0;
    for (const auto& [tours, squares] : published) {
        for (const std::string& name : squares) {
            SCOPED_TRACE(name);
            const Square start = Sq(name);
            SearchFrom(start);
            const testing::PathCounts expected = testing::CountPaths(start.col, start.row);

            EXPECT_EQ(State.SolutionCount, tours);
            EXPECT_EQ(State.SolutionCount, expected.tours);
            // Every call records an entry and a retreat, one call per path.
            EXPECT_EQ(State.StepCount, 2 * expected.paths);
            EXPECT_EQ(PathText(1), name + " ");
            EXPECT_EQ(PathText(State.StepCount), "");
            EXPECT_TRUE(AllZero(State.PathCol, sizeof State.PathCol));
            EXPECT_TRUE(AllZero(State.PathRow, sizeof State.PathRow));
            EXPECT_TRUE(AllZero(State.Visited, sizeof State.Visited));
            total += State.SolutionCount;
            steps[name] = State.StepCount;

            // The lesson search on the whole board makes these very steps and tours.
            AgainstMainRun against;
            const LessonCounts lesson = StreamLesson(FullBoard, start, against);
            EXPECT_EQ(against.Mismatches(), 0);
            EXPECT_EQ(lesson.steps, State.StepCount);
            EXPECT_EQ(lesson.tours, State.SolutionCount);
        }
    }
    EXPECT_EQ(total, 1728);
    // Mirror images give equal totals; the edge squares next to a corner give the most steps.
    EXPECT_EQ(steps["a2"], steps["e4"]);
    EXPECT_EQ(steps["b3"], steps["d3"]);
    EXPECT_GT(steps["a2"], 3'600'000);
    EXPECT_LT(steps["a2"], 4'000'000);
    for (const auto& [name, count] : steps)
        EXPECT_LE(count, steps["a2"]) << name;
}

class SearchInvariants : public ::testing::TestWithParam<const char*> {};

// One square of each symmetry class: every recorded step is a legal path whose length the store
// tells as a plain count does, neighbouring steps differ by one square at the end, and tours sit
// where SolutionSteps says.
TEST_P(SearchInvariants, HoldAtEveryRecordedStep) {
    SearchFrom(Sq(GetParam()));
    const SnapshotStore& h = State.StepHistory;
    ASSERT_EQ(State.StepCount % 2, 0);

    int previousLength = 0;
    for (std::int32_t s = 1; s <= State.StepCount; ++s) {
        const int length = PathLength(s);
        ASSERT_EQ(h.PathLength(s), length) << "step " << s;
        bool seen[6][6] = {};
        for (int m = 1; m <= SquareCount; ++m) {
            const Square sq = h.At(s, m);
            if (m > length) {
                ASSERT_EQ(sq, Square{}) << "step " << s << " move " << m;
                continue;
            }
            ASSERT_TRUE(sq.col >= 1 && sq.col <= 5 && sq.row >= 1 && sq.row <= 5) << "step " << s;
            ASSERT_FALSE(seen[sq.col][sq.row]) << "step " << s << " repeats a square";
            seen[sq.col][sq.row] = true;
            if (m > 1) {
                const Square prev = h.At(s, m - 1);
                const int dc = sq.col - prev.col;
                const int dr = sq.row - prev.row;
                ASSERT_EQ(dc * dc + dr * dr, 5) << "step " << s << " move " << m;
            }
        }
        ASSERT_EQ(std::abs(length - previousLength), 1) << "step " << s;
        if (s > 1) {
            const int common = std::min(length, previousLength);
            ASSERT_EQ(std::memcmp(h.Snapshot(s).col, h.Snapshot(s - 1).col, common), 0);
            ASSERT_EQ(std::memcmp(h.Snapshot(s).row, h.Snapshot(s - 1).row, common), 0);
        }
        previousLength = length;
    }
    EXPECT_EQ(previousLength, 0);

    for (int k = 1; k <= State.SolutionCount; ++k) {
        const std::int32_t step = State.SolutionSteps[k];
        EXPECT_EQ(PathLength(step), 25) << "tour " << k;
        EXPECT_EQ(PathLength(step + 1), 24) << "tour " << k;
        if (k > 1) {
            EXPECT_GT(step, State.SolutionSteps[k - 1]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OneSquareOfEachClass, SearchInvariants,
                         ::testing::Values("a1", "a2", "a3", "b2", "b3", "c3"));

// Keeping the tours alone makes the same steps and tours, records each tour's step as the whole
// run records it, and writes no other record: those are left as an earlier run left them.
TEST_P(SearchInvariants, KeepingToursRecordsTheToursAlone) {
    SearchFrom(Sq(GetParam()));
    const std::int32_t steps = State.StepCount;
    const std::vector<std::int32_t> tourSteps(&State.SolutionSteps[1],
                                              &State.SolutionSteps[1] + State.SolutionCount);
    std::vector<PackedPath> tours;
    for (const std::int32_t step : tourSteps) {
        tours.push_back(State.StepHistory.Packed(step));
        State.StepHistory.Put(step, PackedPath{});
    }
    const PackedPath entered = State.StepHistory.Packed(2);

    SearchFrom(Sq(GetParam()), StepsKept::Tours);
    EXPECT_EQ(State.StepCount, steps);
    ASSERT_EQ(State.SolutionCount, static_cast<std::int32_t>(tourSteps.size()));
    for (std::size_t k = 0; k < tours.size(); ++k) {
        EXPECT_EQ(State.SolutionSteps[k + 1], tourSteps[k]) << "tour " << k + 1;
        EXPECT_TRUE(State.StepHistory.Packed(tourSteps[k]) == tours[k]) << "tour " << k + 1;
    }
    State.StepHistory.Put(2, PackedPath{});
    SearchFrom(Sq(GetParam()), StepsKept::Tours);
    EXPECT_TRUE(State.StepHistory.Packed(2) == PackedPath{}) << "a step that is no tour";
    State.StepHistory.Put(2, entered);
}

TEST(Search, FirstStepsFromA1FollowTheJumpOrder) {
    SearchFrom(Sq("a1"));
    const std::string deep = "a1 b3 c5 e4 d2 b1 c3 d5 e3 d1 b2 c4 e5 d3 e1 c2 d4 e2 c1 a2 b4 ";
    EXPECT_EQ(PathText(2), "a1 b3 ");
    EXPECT_EQ(PathText(21), deep);
    EXPECT_EQ(PathText(22), deep.substr(0, 3 * 20)); // b4 is a dead end
    EXPECT_EQ(PathText(23), deep.substr(0, 3 * 19));
    EXPECT_EQ(PathText(24), deep.substr(0, 3 * 18));
    EXPECT_EQ(PathText(25), deep.substr(0, 3 * 17));
    EXPECT_EQ(PathText(26), deep.substr(0, 3 * 17) + "b5 "); // jump 7 from d4
}

TEST(Search, FirstAndLastToursFromA1) {
    SearchFrom(Sq("a1"));
    ASSERT_EQ(State.SolutionCount, 304);
    EXPECT_EQ(PathText(State.SolutionSteps[1]),
              "a1 b3 c5 e4 d2 b1 c3 a4 b2 d1 e3 d5 b4 a2 c1 e2 d4 b5 a3 c2 e1 d3 e5 c4 a5 ");
    EXPECT_EQ(PathText(State.SolutionSteps[304]),
              "a1 c2 b4 a2 c1 e2 d4 b5 a3 b1 d2 e4 c3 d5 e3 d1 b2 a4 c5 b3 a5 c4 e5 d3 e1 ");
}

TEST(Search, FirstTourIsCompletedAtItsKnownStep) {
    for (const auto& [square, step] : {std::pair{"a5", 57}, std::pair{"e5", 551}}) {
        SearchFrom(Sq(square));
        EXPECT_EQ(State.SolutionSteps[1], step) << square;
    }
}

TEST(Search, SolutionCallbackSeesTheCompletedTourInPlace) {
    struct Seen {
        int calls = 0;
        int failures = 0;
    } seen;
    SetSolutionCallback(
        [](void* context) {
            auto& s = *static_cast<Seen*>(context);
            ++s.calls;
            const std::int32_t step = State.StepCount;
            bool ok = State.SolutionCount == s.calls && State.SolutionSteps[s.calls] == step;
            for (int m = 1; m <= SquareCount; ++m)
                ok = ok && State.PathCol[m] != 0 &&
                     State.StepHistory.Col(step, m) == State.PathCol[m] &&
                     State.StepHistory.Row(step, m) == State.PathRow[m] &&
                     State.Visited[State.PathCol[m]][State.PathRow[m]] == 1;
            if (!ok)
                ++s.failures;
        },
        &seen);
    SearchFrom(Sq("c3"));
    SetSolutionCallback(nullptr, nullptr);
    EXPECT_EQ(seen.calls, 64);
    EXPECT_EQ(seen.failures, 0);
}

} // namespace
} // namespace knight
