// The exhaustive backtracking search for knight's tours, recording every step.
#pragma once

#include "runstate.h"

#include <cstdint>

namespace knight {

// The eight knight jumps as (column delta, row delta), in the order they are tried: a clockwise
// sweep starting one column right and two rows up. This order fixes which tour is found first,
// the numbering of the tours and every step number.
inline constexpr int Jumps[8][2] = {
    {+1, +2}, {+2, +1}, {+2, -1}, {+1, -2}, {-1, -2}, {-2, -1}, {-2, +1}, {-1, +2},
};

// Called once for every complete tour, from inside the search, with the context given to
// SetSolutionCallback. The engine state holds the tour when it is called and must be left as is.
using SolutionCallback = void (*)(void* context);

// Sets who hears of tours: the run installs its WriteSolution here, so the engine needs no
// knowledge of reports or windows. Pass nullptr to hear of none.
void SetSolutionCallback(SolutionCallback callback, void* context);

// Stores `path`, the current path packed, into StepHistory at step StepCount: one 16-byte record.
// Requires 1 <= State.StepCount <= HistoryCapacity; the caller has just incremented it.
inline void RecordStep(const PackedPath& path) {
    State.StepHistory.Put(State.StepCount, path);
}

// Searches on from the square just entered as move `depth` (1..25). Requires moves 1..depth of
// the path set, the rest 0, and exactly those squares marked in Visited. On return moves
// depth..25 are 0 and the square of move depth is unmarked again. ExtendPath(1) is a whole run.
void ExtendPath(std::uint8_t depth);

// ExtendPath with the same steps and tours, recording into StepHistory only the steps that
// complete a tour (StepsKept::Tours): the search then runs as fast as one that keeps nothing.
void ExtendPathKeepingTours(std::uint8_t depth);

namespace detail {

void ReportSolution();

// How the program records its steps. Beside PathCol and PathRow the search hands down the path
// packed as the step history keeps it, by value: a call's path is its caller's with the square
// it entered placed, and its retreat step records the caller's path as it stands. So a step
// costs one 16-byte write from registers, and nothing needs undoing: the caller's value never
// changed. (Kept in memory and changed in place 8 bytes at a time instead, the path made each
// record's 16-byte load wait for those stores: the recorded search took half again as long as
// the bare one.)
//
// A recorder for Search is a class with a Path type and these three static functions, and
// optionally a RecordTour() called at the step that completes a tour, after its Record; the
// benchmark gives Search others (nothing at all, other store layouts).
struct StepRecorder {
    using Path = PackedPath;
    // Moves 1..depth - 1 of PathCol and PathRow, as the caller laid them out.
    static Path Before(std::uint8_t depth);
    static Path Enter(Path path, int move, Square s) {
        path.Place(move, s);
        return path;
    }
    static void Record(const Path& path) { RecordStep(path); }
};

// Records a step only when it completes a tour, as StepRecorder would have recorded it: at that
// step PathCol and PathRow hold the whole tour. Its path is empty, handed down at no cost.
struct TourRecorder {
    struct Path {};
    static Path Before(std::uint8_t) { return {}; }
    static Path Enter(Path, int, Square) { return {}; }
    static void Record(Path) {}
    static void RecordTour() { RecordStep(StepRecorder::Before(SquareCount + 1)); }
};

// The search with its recording as a parameter, so that the search benchmark can run this very
// search with a recorder that keeps nothing, or one that keeps its own store. `before` is the
// recorder's path of moves 1..depth - 1.
// ExtendPath(depth) is Search<StepRecorder>(depth, StepRecorder::Before(depth)).
template <class Recorder> void Search(std::uint8_t depth, typename Recorder::Path before) {
    RunState& st = State;
    const int c = st.PathCol[depth];
    const int r = st.PathRow[depth];
    const typename Recorder::Path path = Recorder::Enter(
        before, depth, {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)});

    ++st.StepCount; // entry step
    Recorder::Record(path);
    if (depth == SquareCount) {
        ++st.SolutionCount;
        st.SolutionSteps[st.SolutionCount] = st.StepCount;
        if constexpr (requires { Recorder::RecordTour(); })
            Recorder::RecordTour();
        ReportSolution();
        // No return: with every square marked no jump below succeeds, so this falls through
        // to the retreat like any other depth.
    }

    for (const auto& jump : Jumps) {
        const int tc = c + jump[0];
        const int tr = r + jump[1];
        if (tc < 1 || tc > BoardSize || tr < 1 || tr > BoardSize || st.Visited[tc][tr] != 0)
            continue;
        // Mark and place the target here; the call clears both itself before it returns.
        st.Visited[tc][tr] = 1;
        st.PathCol[depth + 1] = static_cast<std::uint8_t>(tc);
        st.PathRow[depth + 1] = static_cast<std::uint8_t>(tr);
        Search<Recorder>(static_cast<std::uint8_t>(depth + 1), path);
    }

    st.Visited[c][r] = 0; // retreat step
    st.PathCol[depth] = 0;
    st.PathRow[depth] = 0;
    ++st.StepCount;
    Recorder::Record(before);
}

} // namespace detail
} // namespace knight
