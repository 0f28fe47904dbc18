// What one recorded step of a finished search did and why, worked out from the step history
// alone: whether the knight went forward into a square or backed out of one, by which jump, and
// how each of the eight jumps from that square stands at that moment.
//
// The search records nothing but the path at each step. Everything here follows from three
// neighbouring snapshots and the fixed order of the jumps: the step before tells an entry from a
// retreat and which square a retreat leaves; the step after tells which jump the search takes
// next. The search tries the jumps in order and calls into every one that leads to a free
// square, so a jump to a free square is "tried" when it comes before the next one, and every
// such jump is tried by the time the search backs out of a square. A retreat hands the square
// back to the search one level up, which goes on with its own jumps after the one it took.
#pragma once

#include "engine/board.h"
#include "run/recordedrun.h"

#include <array>
#include <cstdint>

namespace knight {

// Where one of the eight jumps from a square stands at a step.
enum class JumpState : std::uint8_t {
    OffBoard, // the target lies off the board
    OnPath,   // the target is already on the knight's path
    Tried,    // the search went there and has come back
    Next,     // the search takes this jump at the following step
    NotTried, // the target is free; the search has not come to this jump yet
};

// One step explained. The square in question is the one the step concerns: at an entry the
// square just entered, where the knight now stands; at a retreat the square just left, every one
// of whose jumps is then spent. Its jumps are listed in the order the search tries them.
//
// Lifetime: a plain value; it keeps nothing of the step history and stays valid after the next
// run.
struct StepExplanation {
    enum class Kind : std::uint8_t { Entry, Retreat };

    std::int32_t step = 0;
    // The board the run searched: a jump that leaves it is off the board, and a tour fills it.
    BoardShape board = FullBoard;
    Kind kind = Kind::Entry;
    // The knight's move number of `square`: 1..board.Squares(). At an entry it is the new path
    // length, at a retreat the length the path had before it.
    int move = 0;
    Square square;
    // The square before `square` on the path, where a retreat takes the knight back to; none
    // for the start square.
    Square previous;
    // The jump 1..8 from `previous` that entered `square`; 0 for the start square.
    int entryJump = 0;
    // At an entry, the jump 1..8 the search takes from `square` next; 0 when it will back out
    // of it instead (a dead end, or a complete tour). Always 0 at a retreat.
    int nextJump = 0;
    // The tour completed at this step, 1..the run's TourCount(); 0 for any other step.
    int tour = 0;
    std::array<JumpState, 8> jumps{};

    // At a retreat to `previous`, how that square's loop stands once the knight is back on it:
    // the jump it took into `square` and every jump before it are spent (Tried, OnPath or
    // OffBoard), the first later jump to a free square is Next and the rest NotTried. Then
    // returnNextJump is that Next jump 1..8, or 0 when none is left and the search backs up
    // further still. Both stay empty ({} and 0) at an entry and at the retreat from the start
    // square, which returns to no square.
    int returnNextJump = 0;
    std::array<JumpState, 8> returnJumps{};

    // Move 1 is the start square: the knight is placed there, it does not jump there, so it has
    // neither a previous square nor an entry jump.
    bool AtStartSquare() const { return move == 1; }

    friend bool operator==(const StepExplanation&, const StepExplanation&) = default;
};

// Where the search goes on from once a step is done, and how the eight jumps stand there: at an
// entry the square just entered, with its own jumps; at a retreat the square returned to, with
// its loop as the knight finds it back there. The last step, the start square's own retreat,
// returns to no square: then it is the start square, every jump spent, none next. Every part of
// the program that says or draws what comes after a step asks this, so that they cannot differ.
struct Onward {
    Square square;
    std::array<JumpState, 8> jumps{};
    // The jump 1..8 the search takes from `square` next; 0 when it backs up from it instead.
    int next = 0;
    // Whether the search has just backed up into `square`, rather than just come to it.
    bool returned = false;

    friend bool operator==(const Onward&, const Onward&) = default;
};

// Where the search goes on from after the step `e` explains.
Onward OnwardFrom(const StepExplanation& e);

// The target of jump j (1..8) from `from`, or nothing when it lies off `board`.
// `from` is a square on the board.
Square JumpTarget(Square from, int jump, BoardShape board = FullBoard);

// Step `step` of a finished run. Requires 1 <= step <= run.StepCount(). Reads the snapshots of
// steps step - 1, step and step + 1, and at a complete tour the tours' steps; a few hundred
// nanoseconds, with no allocation.
StepExplanation ExplainStep(const RecordedRun& run, std::int32_t step);

// Step `step` of the main window's last run, ExplainStep(MainRun(), step). Requires a finished
// run (as left by ExtendPath(1)) and 1 <= step <= State.StepCount.
StepExplanation ExplainStep(std::int32_t step);

} // namespace knight
