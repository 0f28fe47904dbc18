// The tree of calls of the main run from a1, 1.7 million calls: how long building it takes,
// beside the least any pass over the same steps costs (reading every step's path length), in
// the same run. Google Benchmark, medians of repetitions.

#include "benchsupport.h"
#include "engine/runstate.h"
#include "medianreporter.h"
#include "run/recordedrun.h"
#include "run/searchrun.h"
#include "run/searchtree.h"

#include <cstdio>
#include <exception>

namespace {

constexpr int Repetitions = 10;
constexpr double BuildTargetSeconds = 0.2;

void BuildTree(benchmark::State& st) {
    for (auto _ : st) {
        const knight::SearchTree tree(knight::MainRun());
        benchmark::DoNotOptimize(tree.NodeCount());
    }
}

// One pass over the steps that reads each path's length and does nothing else.
void ReadLengths(benchmark::State& st) {
    const knight::RecordedRun& run = knight::MainRun();
    for (auto _ : st) {
        std::int64_t sum = 0;
        for (std::int32_t s = 1; s <= run.StepCount(); ++s)
            sum += run.PathLength(s);
        benchmark::DoNotOptimize(sum);
    }
}

class SummaryReporter : public knight::bench::MedianReporter {
public:
    void PrintSummary() const {
        const Times* build = Median("BuildTree");
        const Times* read = Median("ReadLengths");
        if (build == nullptr)
            return;
        std::printf("\nThe tree of the run from a1 (%d steps): built in %.1f ms (median), target "
                    "<= %.0f ms: %s\n",
                    knight::State.StepCount, build->wall * 1e3, BuildTargetSeconds * 1e3,
                    build->wall <= BuildTargetSeconds ? "met" : "MISSED");
        if (read != nullptr)
            std::printf("A bare pass over the same steps: %.1f ms; the build costs %.1fx that\n",
                        read->wall * 1e3, build->wall / read->wall);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        const knight::bench::ScratchDirectory dir("knight_tree_bench");
        knight::bench::NullWindow window("a1");
        knight::RunSearch(window);
        benchmark::RegisterBenchmark("BuildTree", BuildTree)
            ->Repetitions(Repetitions)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("ReadLengths", ReadLengths)
            ->Repetitions(Repetitions)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintSummary();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "knight_tree_bench: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
