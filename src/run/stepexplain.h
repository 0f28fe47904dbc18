// What one recorded step of a finished search did and why, worked out from the step history
// alone: whether the knight went forward into a square or backed out of one, by which jump, and
// how each of the eight jumps from that square stands at that moment.
//
// The search records nothing but the path at each step. Everything here follows from three
// neighbouring snapshots and the order the search tries the jumps in (the fixed order, unless
// the run is a PlannedRun that says otherwise, and then "in order" below means in its order): the
// step before tells an entry from a retreat and which square a retreat leaves; the step after tells
// which jump the search takes next. The search tries the jumps in order and calls into every one
// that leads to a free square, so a jump to a free square is "tried" when it comes before the next
// one, and every such jump is tried by the time the search backs out of a square. A retreat hands
// the square back to the search one level up, which goes on with its own jumps after the one it
// took.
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
    Cut,      // the target is free, but the search does not enter it: no tour goes on there
};

// Why a search does not enter a free square: with the knight there, `lone` would be a free
// square with no way in at all; or, with `second` too, two free squares with one way in each,
// and only one of them can be a tour's last. No square (col 0) in `lone` for a jump not cut.
struct CutReason {
    Square lone;
    Square second;

    bool IsCut() const { return lone.col != 0; }
    friend bool operator==(CutReason, CutReason) = default;
};

// How a search tries the eight jumps from one square of a path: in which order, and which of
// them it leaves out. A jump is told by its place in that order, so "прыжок 3" is the third one
// tried; with the program's own fixed order, which every run has unless it says otherwise, a
// jump's place is its own number 1..8 and nothing is cut.
//
// Lifetime: a plain value of fixed size.
struct JumpPlan {
    // What decided the order, for the words that say why.
    enum class Rule : std::uint8_t {
        Fixed,      // the jumps 1..8 in their order
        Order,      // an order of the class's own, the same from every square
        Warnsdorff, // the fewest free onward jumps first, ties by the fixed order
        Cut,        // the fixed order, without the branches no tour goes through
    };
    Rule rule = Rule::Fixed;
    std::array<std::uint8_t, 8> order{1, 2, 3, 4, 5, 6, 7, 8}; // the jumps, first tried first
    std::array<std::uint8_t, 8> place{1, 2, 3, 4, 5, 6, 7, 8}; // [j - 1]: jump j's place 1..8
    // Warnsdorff's rule: [j - 1] the free squares one jump on from jump j's target, -1 where the
    // target is not free.
    std::array<std::int8_t, 8> onward{-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<CutReason, 8> cut{}; // [j - 1]: why jump j is not entered, if it is cut

    // Jump j's place 1..8; 0 stays 0 (no jump).
    int Place(int jump) const { return jump == 0 ? 0 : place[static_cast<std::size_t>(jump - 1)]; }
    bool IsCut(int jump) const { return cut[static_cast<std::size_t>(jump - 1)].IsCut(); }

    friend bool operator==(const JumpPlan&, const JumpPlan&) = default;
};

// A recorded run whose search tried the jumps in an order of its own rather than the fixed one:
// ExplainStep asks it the plan at every square it explains, so every word and picture of a step
// follows the run's own order. The plan at a square depends on nothing but the path that led
// there.
class PlannedRun : public RecordedRun {
public:
    // The plan from path.At(move), moves 1..move of `path` being taken. 1 <= move <= the
    // path's length.
    virtual JumpPlan PlanAt(const PackedPath& path, int move) const = 0;
};

// The plan of `run` at path.At(move): the fixed order unless `run` is a PlannedRun.
JumpPlan PlanOf(const RecordedRun& run, const PackedPath& path, int move);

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
    // How the search tries the jumps from `square`, and from `previous` (the fixed order for
    // the start square, which has none). Every jump number shown is a place in one of them.
    JumpPlan plan;
    JumpPlan previousPlan;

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
    JumpPlan plan; // how the search tries the jumps from `square`

    friend bool operator==(const Onward&, const Onward&) = default;
};

// Where the search goes on from after the step `e` explains.
Onward OnwardFrom(const StepExplanation& e);

// The target of jump j (1..8) from `from`, or nothing when it lies off `board`.
// `from` is a square on the board.
Square JumpTarget(Square from, int jump, BoardShape board = FullBoard);

// Step `step` of a finished run. Requires 1 <= step <= run.StepCount(). Reads the snapshots of
// steps step - 1, step and step + 1, and at a complete tour the tours' steps; a few hundred
// nanoseconds, with no allocation, for a run in the fixed order; a PlannedRun's plans add what
// they cost, a few microseconds for the cut.
StepExplanation ExplainStep(const RecordedRun& run, std::int32_t step);

// Step `step` of the main window's last run, ExplainStep(MainRun(), step). Requires a finished
// run (as left by ExtendPath(1)) and 1 <= step <= State.StepCount.
StepExplanation ExplainStep(std::int32_t step);

} // namespace knight
