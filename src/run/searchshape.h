// The shape of a finished search: the path length at every step and the steps of the tours,
// boiled down once so that a picture of millions of steps can be drawn at any zoom without
// walking the step history again.
#pragma once

#include "engine/board.h"

#include <array>
#include <cstdint>
#include <vector>

namespace knight {

// The lowest and the highest path length over some steps; no step at all gives an empty range.
struct LengthRange {
    int low = SquareCount + 1;
    int high = -1;

    bool Empty() const { return low > high; }
    friend bool operator==(const LengthRange&, const LengthRange&) = default;
};

// Steps first..last, both included; empty when first > last.
struct StepSpan {
    std::int32_t first = 1;
    std::int32_t last = 0;

    bool Empty() const { return first > last; }
    friend bool operator==(const StepSpan&, const StepSpan&) = default;
};

// Tours first..last, numbered from 1 in the order found; empty when first > last.
struct TourSpan {
    int first = 1;
    int last = 0;

    bool Empty() const { return first > last; }
    friend bool operator==(const TourSpan&, const TourSpan&) = default;
};

// A copy of what a picture of the search needs, taken once per run: it stays valid when the
// step history is overwritten by the next run, and answers the lowest and highest length over
// any stretch of steps by looking at a few dozen precomputed blocks.
//
// Layout: lengths_ holds one byte per step. Level j holds, in lows_[j] and highs_[j], the range
// of every aligned block of BaseBlock * 2^j steps (the last block of a level may be shorter), up
// to one block for the whole run. Below BaseBlock steps the lengths themselves are read, so the
// levels add only a quarter of a byte a step: a run's copy costs about 1.25 bytes a step.
class SearchShape {
public:
    SearchShape() = default; // no run: no steps, no tours

    // lengths[s - 1] is the path length (0..25) at step s; tourSteps[k - 1] the step of tour k,
    // increasing.
    SearchShape(std::vector<std::uint8_t> lengths, std::vector<std::int32_t> tourSteps);

    // The run in State, read once: the length of steps 1..StepCount and the steps of its tours.
    static SearchShape OfLastRun();

    std::int32_t StepCount() const { return static_cast<std::int32_t>(lengths_.size()); }
    int TourCount() const { return static_cast<int>(tours_.size()); }
    // 1 <= step <= StepCount().
    int LengthAt(std::int32_t step) const { return lengths_[static_cast<std::size_t>(step - 1)]; }
    // 1 <= tour <= TourCount().
    std::int32_t TourStep(int tour) const { return tours_[static_cast<std::size_t>(tour - 1)]; }

    // lengths[s - 1] for every step s, as given.
    const std::vector<std::uint8_t>& Lengths() const { return lengths_; }

    // Over the steps of `span` that exist (1..StepCount); empty when there are none.
    LengthRange Range(StepSpan span) const;

private:
    static constexpr std::size_t BaseBlock = 16;

    std::vector<std::uint8_t> lengths_;
    std::vector<std::vector<std::uint8_t>> lows_;
    std::vector<std::vector<std::uint8_t>> highs_;
    std::vector<std::int32_t> tours_;
};

// Which stretch of a search a picture of pixel columns shows. Positions along the search run
// from 0 to StepCount, step s being drawn over [s - 1, s] and the line jumping to the next
// step's length at the position s where the two meet. Column c covers the positions
// first + c * stepsPerColumn up to, not including, first + (c + 1) * stepsPerColumn.
struct ShapeView {
    double first = 0;
    double stepsPerColumn = 1;

    // The narrowest a column gets: a step then spans 32 columns, wide enough to point at.
    static constexpr double MinStepsPerColumn = 1.0 / 32;

    // The whole search across `columns` (> 0) columns.
    static ShapeView Whole(std::int32_t stepCount, int columns);

    // The steps whose line passes through column c: those drawn over part of it, and the step
    // just before when the column begins exactly where that step ends (the jump between the two
    // is drawn in this column). Clamped to 1..stepCount; empty for a column past the end.
    StepSpan ColumnSteps(int column, std::int32_t stepCount) const;
    // The column that holds the middle of step s; may lie outside the picture.
    int ColumnOf(std::int32_t step) const;
    // The step drawn at the middle of column c, clamped to 1..stepCount (>= 1).
    std::int32_t StepAt(int column, std::int32_t stepCount) const;

    // Zoomed in by `factor` (> 1; below 1 zooms out) about column position `at`, which keeps
    // showing the same position; no narrower than MinStepsPerColumn, no wider than the whole
    // search, and never past either end.
    ShapeView Zoomed(double factor, double at, std::int32_t stepCount, int columns) const;
    // Moved by `columns` pixel columns to the right (the search slides left), never past
    // either end.
    ShapeView Panned(double byColumns, std::int32_t stepCount, int columns) const;
};

// One column's steps by path length: counts[n] of them have a path of n squares, and `range`
// spans the lengths that occur, exactly as SearchShape::Range has it for the column's steps.
struct ColumnProfile {
    LengthRange range;
    std::array<std::int32_t, SquareCount + 1> counts{};
};

// The range and the spread of each of `columns` columns of the view, what a picture of that
// view draws, in one pass over the steps in view: it reads every step the view shows once
// (twice where two columns share one), so the cost follows the number of steps in view rather
// than the number of columns.
std::vector<ColumnProfile> Profile(const SearchShape& shape, const ShapeView& view, int columns);

// The tours whose middle lies in columns fromColumn..toColumn of the view. A column's tours
// are consecutive, since tours are numbered in the order of their steps.
TourSpan ToursInColumns(const SearchShape& shape, const ShapeView& view, int fromColumn,
                        int toColumn);

} // namespace knight
