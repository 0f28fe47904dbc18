// The stack of calls of the search at one recorded step: one level for each square of the path,
// as a recursive search holds them, worked out from the step history alone.
//
// Level k of the search stands on the path's move k. Every level but the innermost is inside its
// loop over the jumps, in the call for the jump that leads to move k + 1, so its jump is the one
// between the two squares. The innermost level's jump is the one it tries next, as the step's
// explanation gives it.
#pragma once

#include "engine/board.h"
#include "run/recordedrun.h"
#include "run/stepexplain.h"

#include <array>

namespace knight {

// One level of the search.
struct CallFrame {
    int move = 0; // 1..the board's squares, the level's depth
    Square square;
    // The jump the level's loop is on, told by its place 1..8 in the order the loop tries them
    // (with the fixed order, the jump's own number); for the innermost level the one it tries
    // next, 0 when it has none left and backs out next (a dead end, a complete tour).
    int jump = 0;

    friend bool operator==(const CallFrame&, const CallFrame&) = default;
};

// The levels of the search at a step, the start square first. At an entry the innermost level
// is the square just entered; at a retreat the square just left has already returned, so the
// innermost level is the one returned to. After the search's last step, the retreat from the
// start square, no level is left.
//
// Lifetime: a plain value of fixed size, no allocation.
struct CallStack {
    int depth = 0;                               // levels in frames: 0..the board's squares
    std::array<CallFrame, SquareCount> frames{}; // frames[0..depth - 1]; the rest stay empty
    // Index in frames of the level to highlight, the innermost one; -1 when depth is 0.
    int highlighted = -1;

    friend bool operator==(const CallStack&, const CallStack&) = default;
};

// The stack at the step `e` explains, e as ExplainStep made it for `run`. Reads that step's
// snapshot; no allocation.
CallStack CallStackAt(const RecordedRun& run, const StepExplanation& e);

// The same for the main window's last run: CallStackAt(MainRun(), e).
CallStack CallStackAt(const StepExplanation& e);

} // namespace knight
