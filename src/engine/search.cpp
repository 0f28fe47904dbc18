/*
 * Reserves the step history, then starts the search template with the recorder for every step or
 * for tours alone; each tour found goes to the installed callback.
 */
#include "search.h"

namespace knight {

namespace {
SolutionCallback solutionCallback = nullptr;
void* solutionContext = nullptr;
} // namespace

void SetSolutionCallback(SolutionCallback callback, void* context) {
    solutionCallback = callback;
    solutionContext = context;
}

void ExtendPath(std::uint8_t depth) {
    State.StepHistory.Reserve();
    detail::Search<detail::StepRecorder>(depth, detail::StepRecorder::Before(depth));
}

void ExtendPathKeepingTours(std::uint8_t depth) {
    State.StepHistory.Reserve(StepsKept::Tours);
    detail::Search<detail::TourRecorder>(depth, {});
}

PackedPath detail::StepRecorder::Before(std::uint8_t depth) {
    PackedPath path;
    // Move `depth` is left out because Search places it; RecordTour passes 26 to pack all 25
    // moves.
    for (int m = 1; m < depth; ++m)
        path.Place(m, {State.PathCol[m], State.PathRow[m]});
    return path;
}

void detail::ReportSolution() {
    if (solutionCallback != nullptr)
        solutionCallback(solutionContext);
}

} // namespace knight
