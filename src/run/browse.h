// The two cursors over a finished run: the tour on show in the solution browser and the step on
// show in the search replay. Both only read the run's results.
//
// A cursor of 0 means that nothing has been shown since the last reset or run. Moving forward
// from there starts at the first tour or step, moving back at the last one, as if the cursor
// stood between the end and the start of the cycle.
#pragma once

#include "recordedrun.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace knight {

// Moves State.ShownSolution to the next tour, from the last back to the first.
// Returns false, moving nothing, when the run found no tour.
bool NextSolution();

// Moves State.ShownSolution to the previous tour, from the first back to the last.
// Returns false, moving nothing, when the run found no tour.
bool PreviousSolution();

// Move State.ShownSolution to the first tour, the last tour, or tour k (1 <= k <= SolutionCount).
// Each returns false, moving nothing, when there is no such tour.
bool FirstSolution();
bool LastSolution();
bool GoToSolution(std::int32_t k);

// The step the replay shows after step `current`: the next one, from the last back to step 1
// (and step 1 after 0, when nothing has been shown yet). Requires a finished run.
std::int32_t NextReplayStep(std::int32_t current);

// The step before `current`, from step 1 back to the last (and the last after 0).
// Requires a finished run.
std::int32_t PreviousReplayStep(std::int32_t current);

// The step `delta` steps away from `current` (0 <= current <= StepCount, delta != 0), counted
// round the cycle of steps 1..StepCount as the replay runs it: past the last step comes step 1
// again, so the result is taken modulo StepCount. Requires a finished run.
std::int32_t ReplayStepBy(std::int32_t current, std::int32_t delta);
// The same for a run of `count` steps, count >= 1.
std::int32_t ReplayStepBy(std::int32_t current, std::int32_t delta, std::int32_t count);

// How far a page of the replay goes in a run of `stepCount` steps: the largest of 10, 100 and
// 1000 steps that the run holds at least 100 times over, so that a page is a real stretch of a
// short lesson run and still no more than a thousandth of a long one. Every run on the 5x5
// board has more than a million steps, and so pages of 1000, as has the replay before any run
// (stepCount 0). Always a power of ten from 10: "ходов" follows every one of them.
std::int32_t ReplayPage(std::int32_t stepCount);
inline constexpr std::int32_t LongestReplayPage = 1000;

// The step of the first tour found after step `current`, or of the first tour when none comes
// after it; nothing when the run found no tour. The second form reads the main run in State.
std::optional<std::int32_t> NextTourStep(const RecordedRun& run, std::int32_t current);
std::optional<std::int32_t> NextTourStep(std::int32_t current);

// The step of the last tour found before step `current`, or of the last tour when none comes
// before it; nothing when the run found no tour.
std::optional<std::int32_t> PreviousTourStep(const RecordedRun& run, std::int32_t current);
std::optional<std::int32_t> PreviousTourStep(std::int32_t current);

// The number written by `text` when it is a step of the run (1..StepCount) or a tour of it
// (1..SolutionCount): decimal digits, with spaces allowed around them as they are easily typed
// into a box, and nothing else; no sign, no other digits than 0..9.
std::optional<std::int32_t> ParseStepNumber(std::string_view text);
std::optional<std::int32_t> ParseSolutionNumber(std::string_view text);
// The same for a step of a run of `stepCount` steps.
std::optional<std::int32_t> ParseStepNumber(std::string_view text, std::int32_t stepCount);

// The replay's speeds that Plus and Minus step along, in milliseconds a step: 1, 2, 5 and their
// tens up to 5000, the replay's whole range. From a speed between two of them (the scroll bar
// can set any), the next one that way.
inline constexpr int ReplaySpeedLadder[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
// One rung faster (fewer milliseconds) or slower than `ms`; `ms` itself at the ladder's end.
int FasterReplayInterval(int ms);
int SlowerReplayInterval(int ms);

// Browser timer interval in milliseconds for a speed scroll bar position (1..100).
constexpr int BrowserInterval(int position) {
    return position * 100 + 1;
}

} // namespace knight
