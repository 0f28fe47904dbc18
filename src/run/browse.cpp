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

void NextReplayStep() {
    State.ReplayStep = State.ReplayStep < State.StepCount ? State.ReplayStep + 1 : 1;
}

} // namespace knight
