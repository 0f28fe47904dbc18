// The console table of Google Benchmark as usual, keeping each case's median wall-clock and CPU
// time per iteration for the summary a benchmark program prints after it.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace knight::bench {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double wall = 0; // seconds per iteration
        double cpu = 0;
    };

    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    // A case run without repetitions has no median: its only run stands in.
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const auto iterations = static_cast<double>(run.iterations);
            if (run.run_type == Run::RT_Iteration || median)
                Keep(
                    run.run_name.function_name,
                    {run.real_accumulated_time / iterations, run.cpu_accumulated_time / iterations},
                    median);
        }
        ConsoleReporter::ReportRuns(reports);
    }

protected:
    // The case's median, or nullptr for a case filtered out or failed.
    const Times* Median(const std::string& name) const {
        for (const auto& [n, times] : medians_)
            if (n == name)
                return &times;
        return nullptr;
    }
    Times* Median(const std::string& name) {
        return const_cast<Times*>(std::as_const(*this).Median(name));
    }

    // In the order the cases ran.
    std::vector<std::pair<std::string, Times>> medians_;

private:
    void Keep(const std::string& name, Times times, bool median) {
        if (Times* kept = Median(name)) {
            if (median)
                *kept = times;
            return;
        }
        medians_.emplace_back(name, times);
    }
};

} // namespace knight::bench
