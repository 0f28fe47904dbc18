// The shape of a search as a picture sees it: the lowest and highest path length per pixel
// column at any zoom, and the columns of the tours, over a small hand-made history and over a
// real run, against plain loops over the steps.
#include "engine/runstate.h"
#include "run/searchrun.h"
#include "run/searchshape.h"
#include "support/recordingwindow.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace knight {

// Readable failures: ranges and spans as "low..high", not as bytes.
void PrintTo(const LengthRange& r, std::ostream* os) {
    *os << (r.Empty() ? std::string("empty")
                      : std::to_string(r.low) + ".." + std::to_string(r.high));
}
void PrintTo(const StepSpan& s, std::ostream* os) {
    *os << "steps " << s.first << ".." << s.last;
}
void PrintTo(const TourSpan& t, std::ostream* os) {
    *os << "tours " << t.first << ".." << t.last;
}

namespace {

// The lowest and highest length in each of `columns` columns of the view, column by column
// through SearchShape::Range: what Profile's one pass must agree with.
std::vector<LengthRange> Envelope(const SearchShape& shape, const ShapeView& view, int columns) {
    std::vector<LengthRange> out(static_cast<std::size_t>(std::max(columns, 0)));
    for (int c = 0; c < columns; ++c)
        out[static_cast<std::size_t>(c)] = shape.Range(view.ColumnSteps(c, shape.StepCount()));
    return out;
}

// Steps 1..16; "tours" at steps 7 and 14. The picture does not care whether a path of these
// lengths could be a knight's: only that each column gets the range of its own steps.
const std::vector<std::uint8_t> HandLengths = {1, 2, 3, 2, 3, 4, 5, 4, 3, 2, 1, 2, 1, 2, 1, 0};
const std::vector<std::int32_t> HandTours = {7, 14};

struct ColumnCase {
    const char* name;
    ShapeView view;
    std::vector<StepSpan> steps;       // per column
    std::vector<LengthRange> envelope; // per column
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
    *os << c.name;
}

class HandMadeColumns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(HandMadeColumns, CoverTheirStepsAndTheJumpAtTheirLeftEdge) {
    const ColumnCase& c = GetParam();
    const SearchShape shape(HandLengths, HandTours);
    const int columns = static_cast<int>(c.steps.size());
    for (int col = 0; col < columns; ++col)
        EXPECT_EQ(c.view.ColumnSteps(col, shape.StepCount()), c.steps[col]) << "column " << col;
    EXPECT_EQ(Envelope(shape, c.view, columns), c.envelope);
    const std::vector<ColumnProfile> profile = Profile(shape, c.view, columns);
    for (int col = 0; col < columns; ++col) {
        EXPECT_EQ(profile[col].range, c.envelope[col]) << "column " << col;
        std::int32_t counted = 0;
        for (const std::int32_t n : profile[col].counts)
            counted += n;
        const StepSpan span = c.steps[col];
        EXPECT_EQ(counted, span.Empty() ? 0 : span.last - span.first + 1) << "column " << col;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SearchShape, HandMadeColumns,
    ::testing::Values(
        // Four steps a column: each column also holds the step whose end is its left edge.
        ColumnCase{"whole",
                   ShapeView::Whole(16, 4),
                   {{1, 4}, {4, 8}, {8, 12}, {12, 16}},
                   {{1, 3}, {2, 5}, {1, 4}, {0, 2}}},
        // Columns that begin and end inside steps.
        ColumnCase{"two and a half steps",
                   {0, 2.5},
                   {{1, 3}, {3, 5}, {5, 8}, {8, 10}, {10, 13}, {13, 15}},
                   {{1, 3}, {2, 3}, {3, 5}, {2, 4}, {1, 2}, {1, 2}}},
        // A step four columns wide: the exact line, with the jump in the column where it falls.
        ColumnCase{"quarter step",
                   {6, 0.25},
                   {{6, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 8}, {8, 8}, {8, 8}, {8, 8}},
                   {{4, 5}, {5, 5}, {5, 5}, {5, 5}, {4, 5}, {4, 4}, {4, 4}, {4, 4}}},
        // Columns beyond the last step hold nothing.
        ColumnCase{
            "past the end", {12, 2}, {{12, 14}, {14, 16}, {}, {}}, {{1, 2}, {0, 2}, {}, {}}}),
    [](const ::testing::TestParamInfo<ColumnCase>& row) {
        std::string name = row.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(SearchShape, ToursFallInTheColumnOfTheirMiddle) {
    const SearchShape shape(HandLengths, HandTours);
    const ShapeView whole = ShapeView::Whole(16, 4);
    EXPECT_EQ(whole.ColumnOf(7), 1);
    EXPECT_EQ(whole.ColumnOf(14), 3);
    EXPECT_TRUE(ToursInColumns(shape, whole, 0, 0).Empty());
    EXPECT_EQ(ToursInColumns(shape, whole, 1, 1), (TourSpan{1, 1}));
    EXPECT_TRUE(ToursInColumns(shape, whole, 2, 2).Empty());
    EXPECT_EQ(ToursInColumns(shape, whole, 3, 3), (TourSpan{2, 2}));
    EXPECT_EQ(ToursInColumns(shape, whole, -5, 10), (TourSpan{1, 2}));

    const ShapeView quarter{6, 0.25}; // step 7 over columns 0..3, its middle in column 2
    EXPECT_EQ(quarter.ColumnOf(7), 2);
    EXPECT_EQ(ToursInColumns(shape, quarter, 2, 2), (TourSpan{1, 1}));
    EXPECT_TRUE(ToursInColumns(shape, quarter, 3, 7).Empty());
}

TEST(SearchShape, RangesOfAnyStretchMatchAPlainLoop) {
    // Lengths 0..25 in an irregular pattern, over a count that is no power of two, so that
    // every level ends in a short block.
    std::vector<std::uint8_t> lengths(1000);
    for (std::size_t i = 0; i < lengths.size(); ++i)
        lengths[i] = static_cast<std::uint8_t>((i * 7919 + i / 13) % 26);
    const SearchShape shape(lengths, {});
    for (std::int32_t first = -2; first <= 1002; first += 37)
        for (std::int32_t last = first - 1; last <= 1003; last += 29) {
            LengthRange expected;
            for (std::int32_t s = std::max(first, 1); s <= std::min(last, 1000); ++s) {
                expected.low = std::min<int>(expected.low, lengths[s - 1]);
                expected.high = std::max<int>(expected.high, lengths[s - 1]);
            }
            ASSERT_EQ(shape.Range({first, last}), expected) << first << ".." << last;
        }
    EXPECT_TRUE(SearchShape().Range({1, 10}).Empty());
}

TEST(SearchShape, ZoomKeepsThePointerPlaceAndStaysWithinTheSearch) {
    constexpr std::int32_t steps = 1'000'000;
    constexpr int columns = 800;
    const ShapeView whole = ShapeView::Whole(steps, columns);
    EXPECT_DOUBLE_EQ(whole.stepsPerColumn, 1250);

    // The position under column 200 stays under it.
    const ShapeView in = whole.Zoomed(4, 200, steps, columns);
    EXPECT_DOUBLE_EQ(in.stepsPerColumn, 312.5);
    EXPECT_DOUBLE_EQ(in.first + 200 * in.stepsPerColumn, whole.first + 200 * whole.stepsPerColumn);

    // Down to a step 32 columns wide and no further; out to the whole search and no further.
    const ShapeView deep = in.Zoomed(1e9, 200, steps, columns);
    EXPECT_DOUBLE_EQ(deep.stepsPerColumn, ShapeView::MinStepsPerColumn);
    EXPECT_EQ(deep.Zoomed(1e-9, 10, steps, columns).first, 0);
    EXPECT_DOUBLE_EQ(deep.Zoomed(1e-9, 10, steps, columns).stepsPerColumn, whole.stepsPerColumn);

    // Panning stops at both ends.
    EXPECT_EQ(in.Panned(1e6, steps, columns).first, 0);
    const ShapeView end = in.Panned(-1e6, steps, columns);
    EXPECT_DOUBLE_EQ(end.first + columns * end.stepsPerColumn, steps);
    EXPECT_EQ(end.ColumnSteps(columns - 1, steps).last, steps);
    // Zooming in at the right edge keeps the last step in view.
    const ShapeView edge = whole.Zoomed(10, columns, steps, columns);
    EXPECT_EQ(edge.ColumnSteps(columns - 1, steps).last, steps);
}

// A real run, and the picture of it at several zooms against a loop over every step.
class RealRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::ScopedWorkDir dir;
        testing::RecordingWindow window("a5");
        RunSearch(window);
    }
};

TEST_F(RealRun, EnvelopeAndToursMatchALoopOverEverySnapshot) {
    const SearchShape shape = SearchShape::OfLastRun();
    const std::int32_t steps = State.StepCount;
    ASSERT_EQ(shape.StepCount(), steps);
    ASSERT_EQ(shape.TourCount(), State.SolutionCount);
    ASSERT_EQ(shape.TourCount(), 304);

    constexpr int columns = 700;
    const ShapeView whole = ShapeView::Whole(steps, columns);
    const double firstTour = State.SolutionSteps[1];
    const std::vector<std::pair<const char*, ShapeView>> views = {
        {"whole", whole},
        {"a few steps a column", {steps / 3.0, 1.7}},
        {"around the first tour, single steps", {firstTour - 100, 0.3}},
        {"zoomed and panned to the end",
         whole.Zoomed(50, 100, steps, columns).Panned(-1e9, steps, columns)},
    };
    for (const auto& [name, view] : views) {
        SCOPED_TRACE(name);
        const std::vector<LengthRange> envelope = Envelope(shape, view, columns);
        const std::vector<ColumnProfile> profile = Profile(shape, view, columns);
        std::vector<int> toursSeen(columns, 0);
        for (int c = 0; c < columns; ++c) {
            const StepSpan span = view.ColumnSteps(c, steps);
            LengthRange expected;
            std::array<std::int32_t, SquareCount + 1> counts{};
            for (std::int32_t s = span.first; s <= span.last; ++s) {
                expected.low = std::min(expected.low, State.StepHistory.PathLength(s));
                expected.high = std::max(expected.high, State.StepHistory.PathLength(s));
                ++counts[static_cast<std::size_t>(State.StepHistory.PathLength(s))];
            }
            ASSERT_EQ(envelope[c], expected) << "column " << c;
            ASSERT_EQ(profile[c].range, expected) << "column " << c;
            ASSERT_EQ(profile[c].counts, counts) << "column " << c;
        }
        for (int k = 1; k <= State.SolutionCount; ++k) {
            const int c = view.ColumnOf(State.SolutionSteps[k]);
            if (c < 0 || c >= columns)
                continue;
            ++toursSeen[c];
            const TourSpan here = ToursInColumns(shape, view, c, c);
            EXPECT_TRUE(here.first <= k && k <= here.last) << "tour " << k;
            EXPECT_EQ(envelope[c].high, SquareCount) << "tour " << k;
        }
        for (int c = 0; c < columns; ++c) {
            const TourSpan here = ToursInColumns(shape, view, c, c);
            ASSERT_EQ(here.Empty() ? 0 : here.last - here.first + 1, toursSeen[c]) << c;
        }
    }
}

TEST_F(RealRun, AClickedColumnShowsAStepOfThatColumn) {
    const std::int32_t steps = State.StepCount;
    for (const ShapeView view :
         {ShapeView::Whole(steps, 640), ShapeView{1000.5, 3.25}, ShapeView{500, 0.125}}) {
        for (int c = 0; c < 640; c += 7) {
            const std::int32_t s = view.StepAt(c, steps);
            const StepSpan span = view.ColumnSteps(c, steps);
            ASSERT_TRUE(span.first <= s && s <= span.last) << c;
            // Where columns hold a step or more, the replay's line comes back to the column.
            if (view.stepsPerColumn >= 1) {
                ASSERT_EQ(view.ColumnOf(s), c);
            }
        }
    }
}

} // namespace
} // namespace knight
