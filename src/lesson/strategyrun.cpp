/*
 * Runs a search once and records it whole: a listener copies each reported path and tour step
 * straight into the run's own containers, and the totals arrive as the search's return value.
 */
#include "strategyrun.h"

#include "lesson/lessonsearch.h"

namespace knight {

namespace {

class Keeper final : public StrategySteps {
public:
    Keeper(std::deque<PackedPath>& steps, std::vector<std::int32_t>& tours)
        : steps_(steps), tours_(tours) {}
    // Must copy, as the reference ends with the call; step 1 lands at index 0.
    void Step(const PackedPath& path) override { steps_.push_back(path); }
    void Tour(std::int64_t step) override { tours_.push_back(static_cast<std::int32_t>(step)); }

private:
    std::deque<PackedPath>& steps_;
    std::vector<std::int32_t>& tours_;
};

} // namespace

StrategyRun SearchStrategyRun(BoardShape board, Square start, const Strategy& strategy) {
    if (const LessonInput input = CheckLessonInput(board, start); input != LessonInput::Valid)
        throw LessonInputError(input, board, start);
    StrategyRun run(board, start, strategy);
    Keeper keeper(run.steps_, run.tours_);
    // No tour list is requested: a tour's squares can be read from the path kept at its step.
    run.figures_ = SearchWithStrategy(board, start, strategy, nullptr, &keeper);
    return run;
}

} // namespace knight
