#include "callstack.h"

#include "engine/search.h"

namespace knight {

namespace {

// [column delta + 2][row delta + 2]: the jump 1..8 with that delta, 0 for none. A stack of 25
// levels looks up 24 jumps, so this beats trying the eight in turn.
constexpr std::array<std::array<std::uint8_t, 5>, 5> JumpOfDelta = [] {
    std::array<std::array<std::uint8_t, 5>, 5> table{};
    for (int j = 0; j < 8; ++j)
        table[static_cast<std::size_t>(Jumps[j][0] + 2)]
             [static_cast<std::size_t>(Jumps[j][1] + 2)] = static_cast<std::uint8_t>(j + 1);
    return table;
}();

} // namespace

CallStack CallStackAt(const RecordedRun& run, const StepExplanation& e) {
    const PackedPath path = run.Packed(e.step);
    const int depth = path.Length();

    // Only a run with an order of its own needs the plan of every level.
    const bool planned = dynamic_cast<const PlannedRun*>(&run) != nullptr;
    CallStack stack;
    stack.depth = depth;
    stack.highlighted = depth - 1;
    Square square = path.At(1);
    for (int k = 1; k <= depth; ++k) {
        CallFrame& frame = stack.frames[static_cast<std::size_t>(k - 1)];
        frame.move = k;
        frame.square = square;
        if (k < depth) {
            const Square next = path.At(k + 1);
            const int jump = JumpOfDelta[static_cast<std::size_t>(next.col - square.col + 2)]
                                        [static_cast<std::size_t>(next.row - square.row + 2)];
            frame.jump = planned ? PlanOf(run, path, k).Place(jump) : jump;
            square = next;
        }
    }
    if (depth > 0) {
        const Onward onward = OnwardFrom(e);
        stack.frames[static_cast<std::size_t>(depth - 1)].jump = onward.plan.Place(onward.next);
    }
    return stack;
}

CallStack CallStackAt(const StepExplanation& e) {
    return CallStackAt(MainRun(), e);
}

} // namespace knight
