#include "searchshape.h"

#include "engine/runstate.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace knight {

SearchShape::SearchShape(std::vector<std::uint8_t> lengths, std::vector<std::int32_t> tourSteps)
    : lengths_(std::move(lengths)), tours_(std::move(tourSteps)) {
    // Each level halves the one below; an odd block out at the end stands alone.
    std::size_t below = lengths_.size();
    while (below > 1) {
        const std::size_t size = (below + 1) / 2;
        std::vector<Block> level(size);
        if (levels_.empty()) {
            for (std::size_t i = 0; i < size; ++i) {
                const std::uint8_t a = lengths_[2 * i];
                const std::uint8_t b = 2 * i + 1 < below ? lengths_[2 * i + 1] : a;
                level[i] = {std::min(a, b), std::max(a, b)};
            }
        } else {
            const std::vector<Block>& prev = levels_.back();
            for (std::size_t i = 0; i < size; ++i) {
                const Block a = prev[2 * i];
                const Block b = 2 * i + 1 < below ? prev[2 * i + 1] : a;
                level[i] = {std::min(a.low, b.low), std::max(a.high, b.high)};
            }
        }
        levels_.push_back(std::move(level));
        below = size;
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
    // Half-open indices from 0; walking up the levels, a block is taken whole as soon as it
    // lies inside and its partner does not, so a stretch of any length costs two blocks a level.
    std::size_t lo = static_cast<std::size_t>(std::max(span.first, 1) - 1);
    std::size_t hi = static_cast<std::size_t>(std::clamp(span.last, 0, StepCount()));
    auto take = [&](std::size_t level, std::size_t i) {
        if (level == 0) {
            range.low = std::min<int>(range.low, lengths_[i]);
            range.high = std::max<int>(range.high, lengths_[i]);
        } else {
            const Block b = levels_[level - 1][i];
            range.low = std::min<int>(range.low, b.low);
            range.high = std::max<int>(range.high, b.high);
        }
    };
    for (std::size_t level = 0; lo < hi; ++level, lo /= 2, hi /= 2) {
        if (lo % 2 != 0)
            take(level, lo++);
        if (hi % 2 != 0)
            take(level, --hi);
    }
    return range;
}

ShapeView ShapeView::Whole(std::int32_t stepCount, int columns) {
    return {0, static_cast<double>(std::max(stepCount, 1)) / columns};
}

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
    return static_cast<int>(std::clamp(column, -1e9, 1e9));
}

std::int32_t ShapeView::StepAt(int column, std::int32_t stepCount) const {
    const double position = first + (column + 0.5) * stepsPerColumn;
    return static_cast<std::int32_t>(std::clamp(std::floor(position) + 1, 1.0, 1.0 * stepCount));
}

namespace {

ShapeView Clamped(double first, double stepsPerColumn, std::int32_t stepCount, int columns) {
    const double whole = static_cast<double>(std::max(stepCount, 1)) / columns;
    stepsPerColumn =
        std::clamp(stepsPerColumn, std::min(ShapeView::MinStepsPerColumn, whole), whole);
    first = std::clamp(first, 0.0, std::max(0.0, stepCount - columns * stepsPerColumn));
    return {first, stepsPerColumn};
}

} // namespace

ShapeView ShapeView::Zoomed(double factor, double at, std::int32_t stepCount, int columns) const {
    const ShapeView v = Clamped(first, stepsPerColumn / factor, stepCount, columns);
    const double anchor = first + at * stepsPerColumn;
    return Clamped(anchor - at * v.stepsPerColumn, v.stepsPerColumn, stepCount, columns);
}

ShapeView ShapeView::Panned(double byColumns, std::int32_t stepCount, int columns) const {
    return Clamped(first - byColumns * stepsPerColumn, stepsPerColumn, stepCount, columns);
}

std::vector<LengthRange> Envelope(const SearchShape& shape, const ShapeView& view, int columns) {
    std::vector<LengthRange> out(static_cast<std::size_t>(std::max(columns, 0)));
    for (int c = 0; c < columns; ++c)
        out[static_cast<std::size_t>(c)] = shape.Range(view.ColumnSteps(c, shape.StepCount()));
    return out;
}

TourSpan ToursInColumns(const SearchShape& shape, const ShapeView& view, int fromColumn,
                        int toColumn) {
    // ColumnOf never decreases along the steps, and tour steps increase: two binary searches.
    auto firstTourAt = [&](int column) {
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
    return {firstTourAt(fromColumn), firstTourAt(toColumn + 1) - 1};
}

} // namespace knight
