/*
 * Keeps a finished search as one length byte per step with a pyramid of block minima and maxima
 * above it, and works out from these what each pixel column of a picture shows. OfLastRun is the
 * one place that reads State. A view, built by Whole and changed by Zoomed and Panned, turns
 * columns into step spans, which Profile tallies; ToursInColumns goes the other way, from a tour's
 * step to its column.
 */
#include "searchshape.h"

#include "engine/runstate.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace knight {

// For 40 steps the levels hold 3 blocks (16, 16 and 8 steps), then 2, then 1. Under 32 steps no
// level is built, and Range takes the empty lows_ as its cue to read the lengths directly.
SearchShape::SearchShape(std::vector<std::uint8_t> lengths, std::vector<std::int32_t> tourSteps)
    : lengths_(std::move(lengths)), tours_(std::move(tourSteps)) {
    const std::size_t n = lengths_.size();
    if (n < 2 * BaseBlock)
        return; // short enough to read whole
    // The base level straight from the lengths, in whole blocks that the compiler can vectorise,
    // then the short block at the end.
    std::vector<std::uint8_t> low((n + BaseBlock - 1) / BaseBlock);
    std::vector<std::uint8_t> high(low.size());
    for (std::size_t b = 0; b < n / BaseBlock; ++b) {
        const std::uint8_t* block = lengths_.data() + b * BaseBlock;
        std::uint8_t lo = block[0], hi = block[0];
        for (std::size_t i = 1; i < BaseBlock; ++i) {
            lo = std::min(lo, block[i]);
            hi = std::max(hi, block[i]);
        }
        low[b] = lo;
        high[b] = hi;
    }
    // The loop above leaves out a short last block, whose entries would otherwise stay 0 and pull
    // the minimum of every block above it down to 0.
    if (n % BaseBlock != 0) {
        const auto tail = lengths_.begin() + static_cast<std::ptrdiff_t>(n / BaseBlock * BaseBlock);
        low.back() = *std::min_element(tail, lengths_.end());
        high.back() = *std::max_element(tail, lengths_.end());
    }
    lows_.push_back(std::move(low));
    highs_.push_back(std::move(high));
    // Each level above halves the one below; an odd block out at the end stands alone.
    while (lows_.back().size() > 1) {
        // These references point into lows_ and highs_, whose push_back may reallocate and leave
        // them dangling, so the new level is complete before either half is appended.
        const std::vector<std::uint8_t>& lowBelow = lows_.back();
        const std::vector<std::uint8_t>& highBelow = highs_.back();
        const std::size_t below = lowBelow.size();
        std::vector<std::uint8_t> lowUp((below + 1) / 2), highUp((below + 1) / 2);
        for (std::size_t i = 0; i < below / 2; ++i) {
            lowUp[i] = std::min(lowBelow[2 * i], lowBelow[2 * i + 1]);
            highUp[i] = std::max(highBelow[2 * i], highBelow[2 * i + 1]);
        }
        if (below % 2 != 0) {
            lowUp.back() = lowBelow.back();
            highUp.back() = highBelow.back();
        }
        lows_.push_back(std::move(lowUp));
        highs_.push_back(std::move(highUp));
    }
}

SearchShape SearchShape::OfLastRun() {
    std::vector<std::uint8_t> lengths(static_cast<std::size_t>(std::max(State.StepCount, 0)));
    for (std::size_t i = 0; i < lengths.size(); ++i)
        lengths[i] = static_cast<std::uint8_t>(
            State.StepHistory.PathLength(static_cast<std::int32_t>(i + 1)));
    std::vector<std::int32_t> tours(State.SolutionSteps + 1,
                                    State.SolutionSteps + 1 + std::max(State.SolutionCount, 0));
    return SearchShape(std::move(lengths), std::move(tours));
}

LengthRange SearchShape::Range(StepSpan span) const {
    LengthRange range;
    // Half-open indices from 0.
    std::size_t lo = static_cast<std::size_t>(std::max(span.first, 1) - 1);
    // The included last step, counted from 1, is also the excluded end counted from 0: steps 3..5
    // become indices 2 up to 5.
    std::size_t hi = static_cast<std::size_t>(std::clamp(span.last, 0, StepCount()));
    auto takeLength = [&](std::size_t i) {
        range.low = std::min<int>(range.low, lengths_[i]);
        range.high = std::max<int>(range.high, lengths_[i]);
    };
    if (lo >= hi)
        return range;
    // From 32 steps on, trimming up to 15 steps at each end cannot make lo pass hi, so the block
    // walk below starts from a valid stretch.
    if (lows_.empty() || hi - lo < 2 * BaseBlock) {
        for (std::size_t i = lo; i < hi; ++i)
            takeLength(i);
        return range;
    }
    // The ragged ends step by step, up to the base blocks.
    while (lo % BaseBlock != 0)
        takeLength(lo++);
    while (hi % BaseBlock != 0 && hi != lengths_.size())
        takeLength(--hi);
    lo /= BaseBlock;
    hi = (hi + BaseBlock - 1) / BaseBlock; // the run's short last block counts whole
    // Walking up the levels, a block is taken whole as soon as it lies inside and its partner
    // does not, so a stretch of any length costs two blocks a level.
    for (std::size_t level = 0; lo < hi; ++level, lo /= 2, hi /= 2) {
        // An odd lo is the right half of its parent, which would also cover a block outside the
        // stretch. Blocks 1..5 (lo 1, hi 6) take block 1 here, then at the next level blocks 1 and
        // 2, standing for 2..3 and 4..5.
        if (lo % 2 != 0) {
            range.low = std::min<int>(range.low, lows_[level][lo]);
            range.high = std::max<int>(range.high, highs_[level][lo++]);
        }
        if (hi % 2 != 0) {
            --hi;
            range.low = std::min<int>(range.low, lows_[level][hi]);
            range.high = std::max<int>(range.high, highs_[level][hi]);
        }
    }
    return range;
}

ShapeView ShapeView::Whole(std::int32_t stepCount, int columns) {
    return {0, static_cast<double>(std::max(stepCount, 1)) / columns};
}

// At 2.5 steps a column from position 0, column 1 covers 2.5 to 5 and gives steps 3..5, while
// column 2 gives 5..8: step 5 is in both because its jump lies at position 5. Position 0 rounds up
// to 0, hence the floor of 1.
StepSpan ShapeView::ColumnSteps(int column, std::int32_t stepCount) const {
    const double from = first + column * stepsPerColumn;
    const double to = first + (column + 1) * stepsPerColumn;
    if (from >= stepCount || to <= 0)
        return {};
    return {static_cast<std::int32_t>(std::max(1.0, std::ceil(from))),
            static_cast<std::int32_t>(std::min<double>(stepCount, std::ceil(to)))};
}

int ShapeView::ColumnOf(std::int32_t step) const {
    const double column = std::floor((step - 0.5 - first) / stepsPerColumn);
    // Limited before the cast, because converting a double outside the range of int is undefined.
    return static_cast<int>(std::clamp(column, -1e9, 1e9));
}

std::int32_t ShapeView::StepAt(int column, std::int32_t stepCount) const {
    const double position = first + (column + 0.5) * stepsPerColumn;
    return static_cast<std::int32_t>(std::clamp(std::floor(position) + 1, 1.0, 1.0 * stepCount));
}

namespace {

ShapeView Clamped(double first, double stepsPerColumn, std::int32_t stepCount, int columns) {
    const double whole = static_cast<double>(std::max(stepCount, 1)) / columns;
    // The width is settled first because the limit on `first` depends on it. Ten steps over 800
    // columns make the whole view 0.0125 steps a column, below 1/32, so the lower bound drops with
    // it; std::clamp needs its bounds in order.
    stepsPerColumn =
        std::clamp(stepsPerColumn, std::min(ShapeView::MinStepsPerColumn, whole), whole);
    first = std::clamp(first, 0.0, std::max(0.0, stepCount - columns * stepsPerColumn));
    return {first, stepsPerColumn};
}

} // namespace

// The first Clamped call serves just to settle the width. With 1000 steps in 400 columns, factor 2
// at column 100 takes the width from 2.5 to 1.25 and keeps position 250 there, so the view starts
// at 250 - 125 = 125. Near an end the second clamp wins and the anchor shifts.
ShapeView ShapeView::Zoomed(double factor, double at, std::int32_t stepCount, int columns) const {
    const ShapeView v = Clamped(first, stepsPerColumn / factor, stepCount, columns);
    const double anchor = first + at * stepsPerColumn;
    return Clamped(anchor - at * v.stepsPerColumn, v.stepsPerColumn, stepCount, columns);
}

ShapeView ShapeView::Panned(double byColumns, std::int32_t stepCount, int columns) const {
    return Clamped(first - byColumns * stepsPerColumn, stepsPerColumn, stepCount, columns);
}

std::vector<ColumnProfile> Profile(const SearchShape& shape, const ShapeView& view, int columns) {
    std::vector<ColumnProfile> out(static_cast<std::size_t>(std::max(columns, 0)));
    const std::uint8_t* lengths = shape.StepCount() > 0 ? &shape.Lengths()[0] : nullptr;
    for (int c = 0; c < columns; ++c) {
        const StepSpan span = view.ColumnSteps(c, shape.StepCount());
        if (span.Empty())
            continue;
        // Four tallies taken in turn: neighbouring steps mostly share a length, and one tally
        // would make each count wait for the one before.
        std::array<std::array<std::int32_t, SquareCount + 1>, 4> tally{};
        const std::uint8_t* p = lengths + (span.first - 1);
        const std::uint8_t* end = lengths + span.last;
        for (; end - p >= 4; p += 4) {
            ++tally[0][p[0]];
            ++tally[1][p[1]];
            ++tally[2][p[2]];
            ++tally[3][p[3]];
        }
        for (; p < end; ++p)
            ++tally[0][*p];
        ColumnProfile& profile = out[static_cast<std::size_t>(c)];
        for (int n = 0; n <= SquareCount; ++n) {
            const std::int32_t count =
                tally[0][static_cast<std::size_t>(n)] + tally[1][static_cast<std::size_t>(n)] +
                tally[2][static_cast<std::size_t>(n)] + tally[3][static_cast<std::size_t>(n)];
            profile.counts[static_cast<std::size_t>(n)] = count;
            if (count > 0) {
                // Since n rises, the minimum stays at the first length that occurs, and the last
                // assignment to high leaves the greatest.
                profile.range.low = std::min(profile.range.low, n);
                profile.range.high = n;
            }
        }
    }
    return out;
}

TourSpan ToursInColumns(const SearchShape& shape, const ShapeView& view, int fromColumn,
                        int toColumn) {
    // ColumnOf never decreases along the steps, and tour steps increase: two binary searches.
    auto firstTourAt = [&](int column) {
        // One past the last tour is the answer when no tour reaches the column.
        int lo = 1, hi = shape.TourCount() + 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (view.ColumnOf(shape.TourStep(mid)) < column)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    // With tours in columns 2, 2 and 5, columns 2..4 give tours 1..2, and columns 3..4 give 3..2,
    // which is empty.
    return {firstTourAt(fromColumn), firstTourAt(toColumn + 1) - 1};
}

} // namespace knight
