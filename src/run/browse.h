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

// The step the replay shows after step `current`: the next one, from the last back to step 1
// (and step 1 after 0, when nothing has been shown yet). Requires a finished run.
std::int32_t NextReplayStep(std::int32_t current);

// Browser timer interval in milliseconds for a speed scroll bar position (1..100).
constexpr int BrowserInterval(int position) {
    return position * 100 + 1;
}

} // namespace knight
