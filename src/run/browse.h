// The two cursors over a finished run: the tour on show in the solution browser and the step on
// show in the search replay. Both only read the run's results.
#pragma once

#include <cstdint>

namespace knight {

// Moves State.ShownSolution to the next tour, from the last back to the first.
// Returns false, moving nothing, when the run found no tour.
bool NextSolution();

// Moves State.ShownSolution to the previous tour, from the first back to the last.
// Returns false, moving nothing, when the run found no tour.
bool PreviousSolution();

// Moves State.ReplayStep to the next recorded step, from the last back to step 1.
// Requires a finished run (StepCount >= 2).
void NextReplayStep();

// Browser timer interval in milliseconds for a speed scroll bar position (1..100).
constexpr int BrowserInterval(int position) {
    return position * 100 + 1;
}

} // namespace knight
