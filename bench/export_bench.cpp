// What exporting the largest all-moves file costs beside writing as many bytes plainly.
//
// The run from a2 has the most steps of all start squares and so the largest file. Its export is
// set against writing the same number of bytes from a ready buffer in 1 MiB writes to a new file
// in the same directory, which is as fast as the disk and the kernel let a file be written:
//   export/synced    the export as the program does it: formatting, temporary file, fsync, name;
//   plain/synced     the plain writes, fsync, close;
//   export/unsynced, plain/unsynced   the same without the fsync, so that the formatting and
//                    buffering stand out instead of the disk.
// All in one program run; each iteration writes a new file and removes it outside the timed
// region. A summary of medians, ratios and the peak resident memory follows the table.
//
// The files go into a fresh directory under the system's temporary directory (TMPDIR, else
// /tmp), removed at the end; point TMPDIR at another disk to measure that one. On a tmpfs the
// synced cases measure nothing but memory copies.

#include "benchsupport.h"
#include "engine/runstate.h"
#include "medianreporter.h"
#include "report/allmovesfile.h"
#include "run/searchrun.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using knight::Durability;
using knight::State;

// One iteration writes about 185 MB and, when synced, waits for the disk: a few seconds per case
// and repetition. The median of seven holds up against the odd slow flush.
constexpr int Repetitions = 7;
constexpr char Square[] = "a2";
constexpr char FileName[] = "knight5a2pr_all";
constexpr char PlainName[] = "plain_writes";
constexpr std::size_t PlainChunk = std::size_t{1} << 20;
// With fsync the disk sets the pace and the export should add little to it; without, what the
// formatting costs beside bare writes stands out.
constexpr double SyncedTarget = 1.35;
constexpr double UnsyncedTarget = 2.5;

using knight::bench::NullWindow;
using knight::bench::ScratchDirectory;

using knight::bench::StatusKb;

// The size the export must reach: 3 bytes a square plus CR LF per step, 82 per tour.
std::uint64_t ExpectedFileBytes() {
    std::uint64_t bytes = 0;
    for (std::int32_t s = 1; s <= State.StepCount; ++s)
        bytes += 3 * static_cast<std::uint64_t>(State.StepHistory.PathLength(s)) + 2;
    return bytes + 82 * static_cast<std::uint64_t>(State.SolutionCount);
}

std::uint64_t fileBytes = 0;

void RemoveUntimed(benchmark::State& state, const char* name) {
    state.PauseTiming();
    std::filesystem::remove(name);
    state.ResumeTiming();
}

void BM_Export(benchmark::State& state, Durability durability) {
    try {
        for (auto _ : state) {
            if (knight::WriteAllMovesFile(FileName, durability) != knight::AllMovesOutcome::Written)
                throw std::runtime_error(std::string(FileName) + " was left from elsewhere");
            state.PauseTiming();
            if (std::filesystem::file_size(FileName) != fileBytes)
                throw std::runtime_error("the export wrote an unexpected number of bytes");
            state.ResumeTiming();
            RemoveUntimed(state, FileName);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(fileBytes) * state.iterations());
}

void BM_PlainWrites(benchmark::State& state, Durability durability) {
    // Text of the same kind, made once: these writes cost nothing but the system calls.
    std::vector<char> chunk(PlainChunk);
    constexpr std::string_view Line = "a2 b4 c2 e1 d3 b2 d1 e3 c4 a5 b3 c1 \r\n";
    for (std::size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = Line[i % Line.size()];
    try {
        for (auto _ : state) {
            knight::OutputFile file = knight::OutputFile::CreateExclusive(PlainName);
            for (std::uint64_t left = fileBytes; left > 0;) {
                const std::size_t n =
                    left < PlainChunk ? static_cast<std::size_t>(left) : PlainChunk;
                file.Write({chunk.data(), n});
                left -= n;
            }
            if (durability == Durability::Synced)
                file.Sync();
            file.Close();
            RemoveUntimed(state, PlainName);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(fileBytes) * state.iterations());
}

void RegisterAll() {
    const auto common = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true)
            ->UseRealTime();
    };
    for (const auto& [suffix, durability] :
         {std::pair{"synced", Durability::Synced}, std::pair{"unsynced", Durability::Unsynced}}) {
        common(benchmark::RegisterBenchmark(("plain/" + std::string(suffix)).c_str(),
                                            BM_PlainWrites, durability));
        common(benchmark::RegisterBenchmark(("export/" + std::string(suffix)).c_str(), BM_Export,
                                            durability));
    }
}

class SummaryReporter : public knight::bench::MedianReporter {
public:
    void PrintSummary(long rssAfterRunKb) const {
        std::printf("\nSummary: medians of %d repetitions, %llu bytes per file\n", Repetitions,
                    static_cast<unsigned long long>(fileBytes));
        for (const auto& [name, times] : medians_)
            std::printf("  %-40s %9.1f ms  %7.1f MB/s\n", name.c_str(), times.wall * 1e3,
                        static_cast<double>(fileBytes) / times.wall / 1e6);
        std::printf("\n");
        Ratio("export / plain writes, with fsync", "export/synced", "plain/synced", SyncedTarget);
        Ratio("export / plain writes, without fsync", "export/unsynced", "plain/unsynced",
              UnsyncedTarget);

        // The step history of the run is resident before the first export; what the exports add
        // on top of it is their buffer, never the file.
        const long peakKb = StatusKb("VmHWM");
        const double historyMb =
            static_cast<double>(State.StepCount) * sizeof(knight::PackedPath) / (1024.0 * 1024.0);
        std::printf("  %-44s %9.1f MB\n", "peak RSS (VmHWM)", peakKb / 1024.0);
        std::printf("  %-44s %9.1f MB\n", "  peak after the run, before any export",
                    rssAfterRunKb / 1024.0);
        std::printf("  %-44s %9.1f MB\n", "  of which the step history's records", historyMb);
        std::printf("  %-44s %9.1f MB  (the file: %.1f MB)\n", "  added by the exports",
                    (peakKb - rssAfterRunKb) / 1024.0, static_cast<double>(fileBytes) / 1048576.0);
        std::fflush(stdout);
    }

private:
    void Ratio(const std::string& label, const std::string& num, const std::string& den,
               double target) const {
        const Times* n = Median(num);
        const Times* d = Median(den);
        if (n == nullptr || d == nullptr)
            return;
        const double ratio = n->wall / d->wall;
        std::printf("  %-44s %9.2fx  (target <= %.2fx: %s)\n", label.c_str(), ratio, target,
                    ratio <= target ? "met" : "MISSED");
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterAll();
    try {
        const ScratchDirectory dir("knight_export_bench");
        std::printf("Writing into %s\n", dir.Path().c_str());
        NullWindow window(Square);
        knight::RunSearch(window);
        fileBytes = ExpectedFileBytes();
        const long rssAfterRunKb = StatusKb("VmHWM");

        SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintSummary(rssAfterRunKb);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "knight_export_bench: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
