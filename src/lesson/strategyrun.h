// A lesson run with a strategy, kept whole for the step window: the search of SearchWithStrategy
// on a lesson board or the 5x5 board, its path at every step and the steps of its tours, and
// how it tries the jumps from every square it stands on, so that the window's words, pictures,
// stack and quiz reason with the strategy's order and its cuts rather than the fixed order.
//
// The plan at a square is worked out again from the path when asked (a few microseconds for the
// cut, less for the others) rather than kept for every step: it depends on nothing but the path.
//
// Lifetime: a value of its own; it stays valid, and so does everything read from it, for as
// long as it lives.
#pragma once

#include "lesson/strategy.h"
#include "run/stepexplain.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace knight {

class StrategyRun final : public PlannedRun {
public:
    BoardShape Shape() const override { return board_; }
    std::int32_t StepCount() const override { return static_cast<std::int32_t>(steps_.size()); }
    const PackedPath& Packed(std::int32_t s) const override {
        return steps_[static_cast<std::size_t>(s - 1)];
    }
    std::int32_t TourCount() const override { return static_cast<std::int32_t>(tours_.size()); }
    std::int32_t TourStep(std::int32_t k) const override {
        return tours_[static_cast<std::size_t>(k - 1)];
    }
    JumpPlan PlanAt(const PackedPath& path, int move) const override {
        return PlanFrom(board_, strategy_, path, move);
    }

    Square Start() const { return start_; }
    const Strategy& StrategyOf() const { return strategy_; }
    const StrategyFigures& Figures() const { return figures_; }

private:
    friend StrategyRun SearchStrategyRun(BoardShape board, Square start, const Strategy& strategy);
    StrategyRun(BoardShape board, Square start, const Strategy& strategy)
        : board_(board), start_(start), strategy_(strategy) {}

    BoardShape board_;
    Square start_;
    Strategy strategy_;
    StrategyFigures figures_;
    // A deque grows without moving what it holds: the 5x5 board's 3.5 million paths are never
    // copied on the way.
    std::deque<PackedPath> steps_;    // [s - 1]: the path at step s
    std::vector<std::int32_t> tours_; // [k - 1]: the step that completed tour k
};

// The search with `strategy` on `board` from `start`, kept whole. Throws LessonInputError for
// what CheckLessonInput refuses.
StrategyRun SearchStrategyRun(BoardShape board, Square start, const Strategy& strategy);

} // namespace knight
