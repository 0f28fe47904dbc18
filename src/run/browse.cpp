#include "browse.h"

#include "engine/runstate.h"

namespace knight {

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

std::int32_t NextReplayStep(std::int32_t current) {
    return current < State.StepCount ? current + 1 : 1;
}

} // namespace knight
