#include "recordedrun.h"

#include "engine/runstate.h"

namespace knight {

namespace {

// The run in State, read as it stands at each call: a new run or a reset shows through at once.
class StateRun final : public RecordedRun {
public:
    BoardShape Shape() const override { return FullBoard; }
    std::int32_t StepCount() const override { return State.StepCount; }
    const PackedPath& Packed(std::int32_t s) const override { return State.StepHistory.Packed(s); }
    std::int32_t TourCount() const override { return State.SolutionCount; }
    std::int32_t TourStep(std::int32_t k) const override { return State.SolutionSteps[k]; }
};

// No data of its own: made at compile time, so it is there before any code that may ask for it.
constinit const StateRun mainRun{};

} // namespace

const RecordedRun& MainRun() {
    return mainRun;
}

} // namespace knight
