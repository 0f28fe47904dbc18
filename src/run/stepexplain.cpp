#include "stepexplain.h"

#include "engine/search.h"

#include <algorithm>
#include <ranges>

namespace knight {

namespace {

// The jump 1..8 that leads from `from` to `to`, or 0 when no jump does. The board plays no
// part: both squares are on it.
int JumpBetween(Square from, Square to) {
    for (int j = 1; j <= 8; ++j)
        if (JumpTarget(from, j) == to)
            return j;
    return 0;
}

// The tour completed at `step`, or 0 when none was: a binary search over the tours' steps,
// which rise with the tour's number.
int TourAt(const RecordedRun& run, std::int32_t step) {
    const auto tours = std::views::iota(std::int32_t{1}, run.TourCount() + 1);
    const auto found = std::ranges::lower_bound(tours, step, {},
                                                [&run](std::int32_t k) { return run.TourStep(k); });
    return found != tours.end() && run.TourStep(*found) == step ? static_cast<int>(*found) : 0;
}

} // namespace

Square JumpTarget(Square from, int jump, BoardShape board) {
    const int col = from.col + Jumps[jump - 1][0];
    const int row = from.row + Jumps[jump - 1][1];
    if (col < 1 || col > board.cols || row < 1 || row > board.rows)
        return {};
    return {static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
}

JumpPlan PlanOf(const RecordedRun& run, const PackedPath& path, int move) {
    // Most runs keep the fixed order and are no PlannedRun; asking costs one cast.
    if (const auto* planned = dynamic_cast<const PlannedRun*>(&run))
        return planned->PlanAt(path, move);
    return {};
}

Onward OnwardFrom(const StepExplanation& e) {
    if (e.kind == StepExplanation::Kind::Retreat && !e.AtStartSquare())
        return {e.previous, e.returnJumps, e.returnNextJump, true, e.previousPlan};
    return {e.square, e.jumps, e.nextJump, false, e.plan};
}

StepExplanation ExplainStep(const RecordedRun& run, std::int32_t step) {
    const std::int32_t steps = run.StepCount();
    const PackedPath& now = run.Packed(step);
    const int length = now.Length();

    StepExplanation e;
    e.step = step;
    e.board = run.Shape();
    // Consecutive steps differ by one square at the end of the path: a longer path than the
    // step before means the knight went forward. Step 1 is the entry into the start square.
    const bool entry = step == 1 || length > run.PathLength(step - 1);
    // The path as it stood while the square in question was its last one.
    const PackedPath& path = entry ? now : run.Packed(step - 1);
    e.kind = entry ? StepExplanation::Kind::Entry : StepExplanation::Kind::Retreat;
    e.move = entry ? length : length + 1;
    e.square = path.At(e.move);
    if (e.move > 1) {
        e.previous = path.At(e.move - 1);
        e.entryJump = JumpBetween(e.previous, e.square);
    }
    const PlannedRun* planned = dynamic_cast<const PlannedRun*>(&run);
    if (planned != nullptr) {
        e.plan = planned->PlanAt(path, e.move);
        if (e.move > 1)
            e.previousPlan = planned->PlanAt(path, e.move - 1);
    }
    // The search comes to the jumps in the order of their places: with the fixed order, in the
    // order of their numbers.
    const auto before = [](const JumpPlan& plan, int a, int b) {
        return plan.Place(a) < plan.Place(b);
    };

    // Bit n stands for SquareNumber n; those of the path up to the square itself are taken.
    std::uint32_t taken = 0;
    for (int m = 1; m <= e.move; ++m)
        taken |= 1u << path.Code(m);

    if (entry) {
        if (step < steps && run.PathLength(step + 1) > length)
            e.nextJump = JumpBetween(e.square, run.At(step + 1, length + 1));
        if (e.move == e.board.Squares())
            e.tour = TourAt(run, step);
    }

    for (int j = 1; j <= 8; ++j) {
        const Square target = JumpTarget(e.square, j, e.board);
        JumpState& state = e.jumps[static_cast<std::size_t>(j - 1)];
        if (target.col == 0)
            state = JumpState::OffBoard;
        else if ((taken >> SquareNumber(target)) & 1u)
            state = JumpState::OnPath;
        else if (e.plan.IsCut(j))
            state = JumpState::Cut;
        else if (!entry || (e.nextJump != 0 && before(e.plan, j, e.nextJump)))
            state = JumpState::Tried;
        else if (j == e.nextJump)
            state = JumpState::Next;
        else
            state = JumpState::NotTried;
    }

    if (!entry && e.move > 1) {
        // Back on `previous`, whose loop went into `square` by entryJump: the squares taken are
        // those of the path now, moves 1..move - 1. While the loop ran, the taken squares were
        // these very ones, so a free target before entryJump was tried; after it, the next
        // step shows whether the loop goes into another one.
        taken &= ~(1u << path.Code(e.move));
        if (step < steps && run.PathLength(step + 1) > length)
            e.returnNextJump = JumpBetween(e.previous, run.At(step + 1, length + 1));
        for (int j = 1; j <= 8; ++j) {
            const Square target = JumpTarget(e.previous, j, e.board);
            JumpState& state = e.returnJumps[static_cast<std::size_t>(j - 1)];
            if (target.col == 0)
                state = JumpState::OffBoard;
            else if ((taken >> SquareNumber(target)) & 1u)
                state = JumpState::OnPath;
            else if (e.previousPlan.IsCut(j))
                state = JumpState::Cut;
            else if (!before(e.previousPlan, e.entryJump, j))
                state = JumpState::Tried;
            else if (j == e.returnNextJump)
                state = JumpState::Next;
            else
                state = JumpState::NotTried;
        }
    }
    return e;
}

StepExplanation ExplainStep(std::int32_t step) {
    return ExplainStep(MainRun(), step);
}

} // namespace knight
