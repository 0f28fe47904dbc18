/*
 * Moves through a finished run by tour, by step and by playback speed. The solution functions
 * change State.ShownSolution in place, while the replay, tour-step and speed functions take the
 * current value and return the new one, leaving the caller to store it. Where a function has two
 * forms, the shorter passes State's count or MainRun() to the longer.
 */
#include "browse.h"

#include "engine/runstate.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace knight {

namespace {

std::optional<std::int32_t> ParseNumberIn(std::string_view text, std::int32_t first,
                                          std::int32_t last) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return std::nullopt;
    text = text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
    // from_chars would take a minus sign; only digits may stand here.
    if (text.front() < '0' || text.front() > '9')
        return std::nullopt;
    std::int32_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Parsing stops at the first non-digit, so "12a" and "1 2" fail the end check, and a number
    // too big for 32 bits sets error. With last at 0 no number passes.
    if (error != std::errc() || end != text.data() + text.size() || n < first || n > last)
        return std::nullopt;
    return n;
}

// The first tour k whose step is after `current` (TourCount() + 1 when there is none): the
// tours' steps rise with k, so a binary search finds it.
std::int32_t FirstTourAfter(const RecordedRun& run, std::int32_t current) {
    // high starts one past the last tour and is never probed, since middle stays below it. For
    // tour steps 10, 20, 30 and current 20, low goes to 3, high drops to 3, and tour 3 is
    // returned.
    std::int32_t low = 1, high = run.TourCount() + 1;
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (run.TourStep(middle) > current)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

} // namespace

bool NextSolution() {
    if (State.SolutionCount <= 0)
        return false;
    State.ShownSolution = State.ShownSolution < State.SolutionCount ? State.ShownSolution + 1 : 1;
    return true;
}

bool PreviousSolution() {
    if (State.SolutionCount <= 0)
        return false;
    State.ShownSolution = State.ShownSolution > 1 ? State.ShownSolution - 1 : State.SolutionCount;
    return true;
}

bool FirstSolution() {
    return GoToSolution(1);
}

bool LastSolution() {
    // With no tours this asks for tour 0, which GoToSolution refuses.
    return GoToSolution(State.SolutionCount);
}

bool GoToSolution(std::int32_t k) {
    if (k < 1 || k > State.SolutionCount)
        return false;
    State.ShownSolution = k;
    return true;
}

std::int32_t NextReplayStep(std::int32_t current) {
    return current < State.StepCount ? current + 1 : 1;
}

std::int32_t PreviousReplayStep(std::int32_t current) {
    return ReplayStepBy(current, -1);
}

std::int32_t ReplayStepBy(std::int32_t current, std::int32_t delta) {
    return ReplayStepBy(current, delta, State.StepCount);
}

std::int32_t ReplayStepBy(std::int32_t current, std::int32_t delta, std::int32_t count) {
    const std::int64_t n = count;
    // Nothing shown yet: forward starts before step 1, backward after the last step.
    const std::int64_t from = current != 0 ? current : delta > 0 ? 0 : n + 1;
    // The remainder of a negative number is negative in C++, hence the added n and second
    // remainder: from step 1 of 10 by -1, -1 becomes 9, giving step 10. 64 bits keep the sum from
    // overflowing.
    const std::int64_t zeroBased = ((from - 1 + delta) % n + n) % n;
    return static_cast<std::int32_t>(zeroBased + 1);
}

std::int32_t ReplayPage(std::int32_t stepCount) {
    constexpr std::int32_t PagesAtLeast = 100;
    if (stepCount <= 0)
        return LongestReplayPage;
    std::int32_t page = LongestReplayPage;
    // 5000 steps hold 1000 only 5 times and 100 only 50 times, so the page is 10, the floor even
    // for shorter runs.
    while (page > 10 && stepCount / page < PagesAtLeast)
        page /= 10;
    return page;
}

std::optional<std::int32_t> NextTourStep(const RecordedRun& run, std::int32_t current) {
    if (run.TourCount() <= 0)
        return std::nullopt;
    const std::int32_t next = FirstTourAfter(run, current);
    return run.TourStep(next <= run.TourCount() ? next : 1);
}

std::optional<std::int32_t> NextTourStep(std::int32_t current) {
    return NextTourStep(MainRun(), current);
}

std::optional<std::int32_t> PreviousTourStep(const RecordedRun& run, std::int32_t current) {
    if (run.TourCount() <= 0)
        return std::nullopt;
    // The last tour before `current` is the one before the first at or after it.
    const std::int32_t atOrAfter = FirstTourAfter(run, current - 1);
    // Searching from current - 1 keeps a tour at current itself from being returned: with tours at
    // 10, 20, 30 and current 20, atOrAfter is 2 and the result is 10.
    return run.TourStep(atOrAfter > 1 ? atOrAfter - 1 : run.TourCount());
}

std::optional<std::int32_t> PreviousTourStep(std::int32_t current) {
    return PreviousTourStep(MainRun(), current);
}

std::optional<std::int32_t> ParseStepNumber(std::string_view text) {
    return ParseStepNumber(text, State.StepCount);
}

std::optional<std::int32_t> ParseSolutionNumber(std::string_view text) {
    return ParseNumberIn(text, 1, State.SolutionCount);
}

std::optional<std::int32_t> ParseStepNumber(std::string_view text, std::int32_t stepCount) {
    return ParseNumberIn(text, 1, stepCount);
}

int FasterReplayInterval(int ms) {
    // lower_bound finds the first rung not below ms, so the rung before it is strictly faster:
    // both 100 and 70 give 50.
    const int* rung =
        std::lower_bound(std::begin(ReplaySpeedLadder), std::end(ReplaySpeedLadder), ms);
    return rung == std::begin(ReplaySpeedLadder) ? std::min(ms, ReplaySpeedLadder[0]) : *(rung - 1);
}

int SlowerReplayInterval(int ms) {
    // upper_bound skips a rung equal to ms, so 100 gives 200, while 70 gives 100.
    const int* rung =
        std::upper_bound(std::begin(ReplaySpeedLadder), std::end(ReplaySpeedLadder), ms);
    return rung == std::end(ReplaySpeedLadder) ? std::max(ms, std::end(ReplaySpeedLadder)[-1])
                                               : *rung;
}

} // namespace knight
