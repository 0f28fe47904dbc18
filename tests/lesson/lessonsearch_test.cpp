// The lesson search against the figures known for each board size: the tours from every start
// square together, and the steps, the tours and the first tour's step of the run from a1; and
// the inputs it must refuse; the boards a lesson offers. Against the main run's search step by
// step: search_test.cpp.
#include "lesson/lessonboards.h"
#include "lesson/lessonsearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

namespace knight {
namespace {

std::string ShapeName(BoardShape board) {
    return std::to_string(board.cols) + "x" + std::to_string(board.rows);
}

// Counts what it hears and keeps nothing.
class Counter final : public LessonSink {
public:
    void Step(std::int32_t, const PackedPath&) override { ++steps; }
    void Tour(std::int32_t, std::int32_t) override { ++tours; }
    std::int32_t steps = 0;
    std::int32_t tours = 0;
};

// A board's figures: tours from every start square together, and the run from a1. Boards are
// named columns x rows. Each call of the search records its entry and its return, the start
// square's return as the run's last step among them, so every run has an even number of steps.
struct Figures {
    BoardShape board;
    int toursFromEveryStart;
    std::int32_t stepsFromA1;
    std::int32_t toursFromA1;
    std::int32_t firstTourStepFromA1; // 0 when there is none
};
std::ostream& operator<<(std::ostream& out, const Figures& f) {
    return out << ShapeName(f.board);
}

class LessonFigures : public ::testing::TestWithParam<Figures> {};

TEST_P(LessonFigures, MatchTheBoardsKnownFigures) {
    const Figures& f = GetParam();
    int tours = 0;
    for (int col = 1; col <= f.board.cols; ++col)
        for (int row = 1; row <= f.board.rows; ++row) {
            Counter counter;
            const LessonCounts counts = StreamLesson(
                f.board, {static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)}, counter);
            EXPECT_EQ(counts, (LessonCounts{counter.steps, counter.tours}))
                << "from column " << col << ", row " << row;
            tours += counts.tours;
        }
    EXPECT_EQ(tours, f.toursFromEveryStart);

    const LessonRun run = SearchLesson(f.board, {1, 1});
    EXPECT_EQ(run.Shape(), f.board);
    EXPECT_EQ(run.Start(), (Square{1, 1}));
    EXPECT_EQ(run.StepCount(), f.stepsFromA1);
    EXPECT_EQ(run.TourCount(), f.toursFromA1);
    if (f.firstTourStepFromA1 != 0) {
        ASSERT_GE(run.TourCount(), 1);
        EXPECT_EQ(run.TourStep(1), f.firstTourStepFromA1);
    }
    EXPECT_EQ(run.PathLength(1), 1);
    EXPECT_EQ(run.PathLength(run.StepCount()), 0);
    for (std::int32_t k = 1; k <= run.TourCount(); ++k)
        EXPECT_EQ(run.PathLength(run.TourStep(k)), f.board.Squares()) << "tour " << k;
}

// Holds every step a search makes against a kept run of it, and against a copy of that run.
class AgainstKept final : public LessonSink {
public:
    AgainstKept(const LessonRun& kept, const LessonRun& copy) : kept_(kept), copy_(copy) {}
    void Step(std::int32_t step, const PackedPath& path) override {
        const bool held = step <= kept_.StepCount() && path == kept_.Packed(step) &&
                          step <= copy_.StepCount() && path == copy_.Packed(step);
        if (!held && ++mismatches <= 5)
            ADD_FAILURE() << "step " << step << " is not kept as the search made it";
    }
    void Tour(std::int32_t, std::int32_t) override {}
    int mismatches = 0;

private:
    const LessonRun& kept_;
    const LessonRun& copy_;
};

// The kept paths grow as the run goes, from a small block to ever larger ones: every step
// must read back as made, on either side of each move from one block to the next.
TEST_P(LessonFigures, KeepEveryStepAsTheSearchMadeIt) {
    const LessonRun run = SearchLesson(GetParam().board, {1, 1});
    const LessonRun copy = run;
    AgainstKept against(run, copy);
    const LessonCounts counts = StreamLesson(GetParam().board, {1, 1}, against);
    EXPECT_EQ(counts.steps, run.StepCount());
    EXPECT_EQ(copy.StepCount(), run.StepCount());
    EXPECT_EQ(against.mismatches, 0);
}

const Figures KnownFigures[] = {
    {{3, 4}, 16, 134, 2, 12},       {{4, 3}, 16, 134, 2, 112},
    {{3, 5}, 0, 790, 0, 0},         {{5, 3}, 0, 790, 0, 0},
    {{4, 4}, 0, 4'446, 0, 0},       {{4, 5}, 164, 71'322, 32, 23'120},
    {{5, 4}, 164, 71'322, 32, 700}, {{5, 5}, 1'728, 3'470'158, 304, 17'655},
};

INSTANTIATE_TEST_SUITE_P(Boards, LessonFigures, ::testing::ValuesIn(KnownFigures),
                         ::testing::PrintToStringParamName());

// The boards a lesson offers: each a lesson board from every square, none twice, none the main
// run's 5x5 board (offered as the main run itself), each with its figures checked above.
TEST(LessonBoards, AreLessonBoardsOnceEachWithKnownFigures) {
    for (const BoardShape board : LessonBoards) {
        SCOPED_TRACE(ShapeName(board));
        EXPECT_NE(board, FullBoard);
        EXPECT_EQ(std::count(LessonBoards.begin(), LessonBoards.end(), board), 1);
        EXPECT_EQ(std::count_if(std::begin(KnownFigures), std::end(KnownFigures),
                                [board](const Figures& f) { return f.board == board; }),
                  1);
        for (int col = 1; col <= board.cols; ++col)
            for (int row = 1; row <= board.rows; ++row)
                EXPECT_EQ(CheckLessonInput(board, {static_cast<std::uint8_t>(col),
                                                   static_cast<std::uint8_t>(row)}),
                          LessonInput::Valid);
    }
}

// --- What the search refuses, and what it takes at the edges of the range ---

struct Input {
    const char* name;
    BoardShape board;
    Square start;
    LessonInput verdict;
};
std::ostream& operator<<(std::ostream& out, const Input& c) {
    return out << c.name;
}

class LessonInputs : public ::testing::TestWithParam<Input> {};

TEST_P(LessonInputs, AreRefusedBeforeAnyStepOrSearched) {
    const Input& c = GetParam();
    EXPECT_EQ(CheckLessonInput(c.board, c.start), c.verdict);
    Counter counter;
    if (c.verdict == LessonInput::Valid) {
        EXPECT_GT(StreamLesson(c.board, c.start, counter).steps, 0);
        EXPECT_EQ(SearchLesson(c.board, c.start).Start(), c.start);
        return;
    }
    try {
        StreamLesson(c.board, c.start, counter);
        ADD_FAILURE() << "streamed a search";
    } catch (const LessonInputError& error) {
        EXPECT_EQ(error.Reason(), c.verdict);
        EXPECT_NE(std::string(error.what()), "");
    }
    EXPECT_EQ(counter.steps, 0);
    try {
        SearchLesson(c.board, c.start);
        ADD_FAILURE() << "kept a search";
    } catch (const LessonInputError& error) {
        EXPECT_EQ(error.Reason(), c.verdict);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LessonInputs,
    ::testing::Values(Input{"TwoColumns", {2, 4}, {1, 1}, LessonInput::ColumnsOutOfRange},
                      Input{"SixColumns", {6, 4}, {1, 1}, LessonInput::ColumnsOutOfRange},
                      Input{"TwoRows", {4, 2}, {1, 1}, LessonInput::RowsOutOfRange},
                      Input{"SixRows", {4, 6}, {1, 1}, LessonInput::RowsOutOfRange},
                      Input{"NoBoardAtAll", {0, 0}, {1, 1}, LessonInput::ColumnsOutOfRange},
                      Input{"NegativeSides", {-3, -3}, {1, 1}, LessonInput::ColumnsOutOfRange},
                      // A square of the 5x5 board off the lesson's board, and no square at all.
                      Input{"StartPastTheLastColumn", {3, 4}, {4, 1}, LessonInput::StartOffBoard},
                      Input{"StartPastTheLastRow", {5, 4}, {1, 5}, LessonInput::StartOffBoard},
                      Input{"NoStartSquare", {3, 4}, {0, 0}, LessonInput::StartOffBoard},
                      Input{"StartInColumnZero", {3, 4}, {0, 2}, LessonInput::StartOffBoard},
                      Input{"SmallestBoardFarCorner", {3, 3}, {3, 3}, LessonInput::Valid},
                      Input{"NarrowBoardFarCorner", {3, 5}, {3, 5}, LessonInput::Valid},
                      Input{"WideBoardFarCorner", {5, 3}, {5, 3}, LessonInput::Valid}),
    ::testing::PrintToStringParamName());

} // namespace
} // namespace knight
