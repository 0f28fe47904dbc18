#include "search.h"

#include <cstring>

namespace knight {

namespace {
SolutionCallback solutionCallback = nullptr;
void* solutionContext = nullptr;
} // namespace

void SetSolutionCallback(SolutionCallback callback, void* context) {
    solutionCallback = callback;
    solutionContext = context;
}

void RecordStep() {
    SnapshotStore::Record& rec = State.StepHistory.Snapshot(State.StepCount);
    std::memcpy(rec.col, &State.PathCol[1], SquareCount);
    std::memcpy(rec.row, &State.PathRow[1], SquareCount);
}

void ExtendPath(std::uint8_t depth) {
    detail::Search<RecordStep>(depth);
}

void detail::ReportSolution() {
    if (solutionCallback != nullptr)
        solutionCallback(solutionContext);
}

} // namespace knight
