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

// Copies the current path into StepHistory at step StepCount.
// Requires 1 <= State.StepCount <= HistoryCapacity; the caller has just incremented it.
void RecordStep();

// Searches on from the square just entered as move `depth` (1..25). Requires moves 1..depth of
// the path set, the rest 0, and exactly those squares marked in Visited. On return moves
// depth..25 are 0 and the square of move depth is unmarked again. ExtendPath(1) is a whole run.
void ExtendPath(std::uint8_t depth);

namespace detail {

void ReportSolution();

// The search with its recording step as a parameter, so that the benchmark can run this very
// search with a bare counter or another store layout. ExtendPath is Search<RecordStep>.
template <void (*Record)()> void Search(std::uint8_t depth) {
    RunState& st = State;

    ++st.StepCount; // entry step
    Record();
    if (depth == SquareCount) {
        ++st.SolutionCount;
        st.SolutionSteps[st.SolutionCount] = st.StepCount;
        ReportSolution();
        // No return: with every square marked no jump below succeeds, so this falls through
        // to the retreat like any other depth.
    }

    const int c = st.PathCol[depth];
    const int r = st.PathRow[depth];
    for (const auto& jump : Jumps) {
        const int tc = c + jump[0];
        const int tr = r + jump[1];
        if (tc < 1 || tc > BoardSize || tr < 1 || tr > BoardSize || st.Visited[tc][tr] != 0)
            continue;
        // Mark and place the target here; the call clears both itself before it returns.
        st.Visited[tc][tr] = 1;
        st.PathCol[depth + 1] = static_cast<std::uint8_t>(tc);
        st.PathRow[depth + 1] = static_cast<std::uint8_t>(tr);
        Search<Record>(static_cast<std::uint8_t>(depth + 1));
    }

    st.Visited[c][r] = 0; // retreat step
    st.PathCol[depth] = 0;
    st.PathRow[depth] = 0;
    ++st.StepCount;
    Record();
}

} // namespace detail
} // namespace knight
