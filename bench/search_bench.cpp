// What a search run costs, and where the cost goes.
//
// The cases, all in one program run so that their ratios compare like with like:
//   run/warm/<sq>        a whole run (search, recording, report) with the step history's pages
//                        already backed by memory;
//   search/bare/<sq>     the very same search with a recorder that does nothing: the floor;
//   search/recorded/<sq> the search with the program's recorder, no report: what recording adds;
//   run/fresh_process/a2 the first run of a new process, which also pays for backing the step
//                        history's pages; timed inside a child process (`--single-run a2`),
//                        which also reports its peak resident memory;
//   layout/<layout>/<touch>  the search from a2 recording into a store of the benchmark's own,
//                        step-major (as the program keeps it) or move-major, either warm or
//                        freshly mapped for every iteration (map, run, unmap, faults included).
// A summary of medians and ratios follows the table.
//
// Reports are written into a temporary directory that is removed at the end.

#include "benchsupport.h"
#include "engine/runstate.h"
#include "engine/search.h"
#include "run/searchrun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using knight::HistoryCapacity;
using knight::SquareCount;
using knight::State;

// Fixed iteration counts, so that every repetition does the same work and a default run of the
// whole program stays within about a minute on two cores.
constexpr int Repetitions = 9;
constexpr int RunIterations = 3;     // a whole run or a search: tens of milliseconds
constexpr int FreshIterations = 1;   // a child process or a fresh 500 MB mapping per iteration
constexpr char FreshSquare[] = "a2"; // the square of the layout and fresh-process cases

using knight::bench::NullWindow;
using knight::bench::ScratchDirectory;

// An anonymous mapping reserved the way the program reserves its step history: no swap
// reservation, optionally advised to use huge pages. Lives for one benchmark case or, for the
// first-touch cases, one iteration.
class Mapping {
public:
    Mapping(std::size_t bytes, bool hugePages) : bytes_(bytes) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        if (hugePages)
            madvise(p, bytes, MADV_HUGEPAGE);
        data_ = static_cast<std::uint8_t*>(p);
    }
    ~Mapping() { munmap(data_, bytes_); }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    std::uint8_t* Data() const { return data_; }

private:
    std::size_t bytes_;
    std::uint8_t* data_;
};

// The store the layout recorders below write into; a recorder is a plain function pointer, so
// it can only find its store through a global. Set by each layout case before it searches.
std::uint8_t* scratchStore = nullptr;

// Both layouts reserve what the program reserves.
constexpr std::size_t StoreBytes = knight::SnapshotStore::Bytes;

// Step-major, exactly as the program keeps its step history: record s is the 25 column bytes of
// step s followed by its 25 row bytes.

void RecordStepMajor() {
    auto* records = reinterpret_cast<knight::SnapshotStore::Record*>(scratchStore);
    knight::SnapshotStore::Record& rec = records[State.StepCount - 1];
    std::memcpy(rec.col, &State.PathCol[1], SquareCount);
    std::memcpy(rec.row, &State.PathRow[1], SquareCount);
}

// Move-major: a plane of columns then a plane of rows, each [move 1..25][step], so that one
// move's square over consecutive steps is contiguous and a step is 50 scattered bytes.
constexpr std::size_t MoveMajorPlane = static_cast<std::size_t>(SquareCount) * HistoryCapacity;
constexpr std::size_t MoveMajorBytes = 2 * MoveMajorPlane;
static_assert(MoveMajorBytes == StoreBytes, "both layouts reserve the same capacity");

void RecordMoveMajor() {
    const std::size_t step = static_cast<std::size_t>(State.StepCount - 1);
    std::uint8_t* cols = scratchStore + step;
    std::uint8_t* rows = scratchStore + MoveMajorPlane + step;
    for (int m = 0; m < SquareCount; ++m) {
        cols[static_cast<std::size_t>(m) * HistoryCapacity] = State.PathCol[m + 1];
        rows[static_cast<std::size_t>(m) * HistoryCapacity] = State.PathRow[m + 1];
    }
}

void RecordNothing() {
}

// Puts the engine where RunSearch puts it before ExtendPath(1), without the report: counters at
// zero, the path empty but for the start square in move 1, and only that square marked.
void SetUpSearch(std::string_view startText) {
    const auto start = knight::ParseStartSquare(startText);
    if (!start)
        throw knight::StartSquareError(startText);
    State.StepCount = 0;
    State.SolutionCount = 0;
    std::memset(State.PathCol, 0, sizeof State.PathCol);
    std::memset(State.PathRow, 0, sizeof State.PathRow);
    std::memset(State.Visited, 0, sizeof State.Visited);
    State.PathCol[1] = start->col;
    State.PathRow[1] = start->row;
    State.Visited[start->col][start->row] = 1;
}

template <void (*Record)()> void SearchFrom(std::string_view startText) {
    SetUpSearch(startText);
    knight::detail::Search<Record>(1);
    benchmark::DoNotOptimize(State.StepCount);
}

void SetStepRate(benchmark::State& state, std::int64_t stepsPerIteration) {
    state.counters["steps"] = benchmark::Counter(static_cast<double>(stepsPerIteration) *
                                                     static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_WholeRun(benchmark::State& state, std::string square) {
    NullWindow window(square);
    try {
        knight::RunSearch(window); // backs the step history's pages: the timed runs are warm
        for (auto _ : state)
            knight::RunSearch(window);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    SetStepRate(state, State.StepCount);
}

void BM_BareSearch(benchmark::State& state, std::string square) {
    for (auto _ : state)
        SearchFrom<RecordNothing>(square);
    SetStepRate(state, State.StepCount);
}

// The program's own recorder into the program's step history, without the report.
void BM_RecordedSearch(benchmark::State& state, std::string square) {
    SearchFrom<knight::RecordStep>(square); // backs the step history's pages
    for (auto _ : state)
        SearchFrom<knight::RecordStep>(square);
    SetStepRate(state, State.StepCount);
}

template <void (*Record)()> void BM_LayoutWarm(benchmark::State& state) {
    const Mapping store(StoreBytes, true);
    scratchStore = store.Data();
    SearchFrom<Record>(FreshSquare); // backs the pages this search writes
    for (auto _ : state)
        SearchFrom<Record>(FreshSquare);
    scratchStore = nullptr;
    SetStepRate(state, State.StepCount);
}

template <void (*Record)()> void BM_LayoutFirstTouch(benchmark::State& state, bool hugePages) {
    for (auto _ : state) {
        const Mapping store(StoreBytes, hugePages);
        scratchStore = store.Data();
        SearchFrom<Record>(FreshSquare);
    } // unmapped inside the timed region: returning the pages is part of the cost
    scratchStore = nullptr;
    SetStepRate(state, State.StepCount);
}

// ---- one run in a fresh process ---------------------------------------------------------------

// The process's peak resident set so far, in kilobytes; 0 if the kernel does not say.
long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

struct SingleRunResult {
    double seconds = 0;
    std::int64_t steps = 0;
    long peakRssKb = 0;
};

// `knight_bench --single-run <square>`: one whole run as the first thing this process does,
// printed as one line the parent parses and a person can read.
int SingleRun(const char* square) {
    try {
        const ScratchDirectory dir("knight_bench");
        NullWindow window(square);
        const auto begin = std::chrono::steady_clock::now();
        knight::RunSearch(window);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        std::printf("seconds=%.9f steps=%lld peak_rss_kb=%ld\n", took.count(),
                    static_cast<long long>(State.StepCount), PeakRssKb());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

// Runs this program again with --single-run and returns what the child measured.
SingleRunResult RunChild(const char* square) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    char self[] = "/proc/self/exe";
    char mode[] = "--single-run";
    std::string squareArg = square;
    char* argv[] = {self, mode, squareArg.data(), nullptr};
    pid_t pid = 0;
    const int spawnError = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    if (spawnError == 0) {
        char buf[256];
        ssize_t n;
        while ((n = read(pipeFds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                output.append(buf, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    if (spawnError != 0)
        throw std::system_error(spawnError, std::generic_category(), "posix_spawn");
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    SingleRunResult r;
    long long steps = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(output.c_str(), "seconds=%lf steps=%lld peak_rss_kb=%ld", &r.seconds, &steps,
                    &r.peakRssKb) != 3)
        throw std::runtime_error("the --single-run child failed: " + output);
    r.steps = steps;
    return r;
}

// What the --single-run children reported, over all repetitions: the summary quotes the
// slowest first run beside the median, and the highest peak RSS.
std::vector<double> freshRunSeconds;
long freshPeakRssKb = 0;

void BM_FreshProcessRun(benchmark::State& state, std::string square) {
    SingleRunResult last;
    double seconds = 0;
    try {
        for (auto _ : state) {
            last = RunChild(square.c_str());
            state.SetIterationTime(last.seconds);
            freshRunSeconds.push_back(last.seconds);
            freshPeakRssKb = std::max(freshPeakRssKb, last.peakRssKb);
            seconds += last.seconds;
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // A rate counter would divide by this process's CPU time, which the child does not use.
    state.counters["steps/s"] =
        static_cast<double>(last.steps) * static_cast<double>(state.iterations()) / seconds;
    state.counters["peak_rss_MB"] = static_cast<double>(last.peakRssKb) / 1024.0;
}

// ---- registration and summary -----------------------------------------------------------------

constexpr const char* RunSquares[] = {"a1", "a2", "c3"};

void RegisterAll() {
    const auto common = [](benchmark::internal::Benchmark* b, int iterations) {
        b->Unit(benchmark::kMillisecond)
            ->Iterations(iterations)
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true);
    };
    for (const char* sq : RunSquares)
        common(benchmark::RegisterBenchmark(("search/bare/" + std::string(sq)).c_str(),
                                            BM_BareSearch, std::string(sq)),
               RunIterations);
    for (const char* sq : RunSquares)
        common(benchmark::RegisterBenchmark(("search/recorded/" + std::string(sq)).c_str(),
                                            BM_RecordedSearch, std::string(sq)),
               RunIterations);
    for (const char* sq : RunSquares)
        common(benchmark::RegisterBenchmark(("run/warm/" + std::string(sq)).c_str(), BM_WholeRun,
                                            std::string(sq)),
               RunIterations);
    common(benchmark::RegisterBenchmark(("run/fresh_process/" + std::string(FreshSquare)).c_str(),
                                        BM_FreshProcessRun, std::string(FreshSquare))
               ->UseManualTime(),
           FreshIterations);

    common(benchmark::RegisterBenchmark("layout/step_major/warm", BM_LayoutWarm<RecordStepMajor>),
           RunIterations);
    common(benchmark::RegisterBenchmark("layout/move_major/warm", BM_LayoutWarm<RecordMoveMajor>),
           RunIterations);
    for (const bool huge : {true, false}) {
        const std::string touch = huge ? "first_touch" : "first_touch_no_thp";
        common(benchmark::RegisterBenchmark(("layout/step_major/" + touch).c_str(),
                                            BM_LayoutFirstTouch<RecordStepMajor>, huge),
               FreshIterations);
        common(benchmark::RegisterBenchmark(("layout/move_major/" + touch).c_str(),
                                            BM_LayoutFirstTouch<RecordMoveMajor>, huge),
               FreshIterations);
    }
}

// The console table as usual, keeping each case's median time for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    // A case run without repetitions has no median: its only run stands in.
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                Keep(run.run_name.function_name,
                     run.real_accumulated_time / static_cast<double>(run.iterations), median);
        }
        ConsoleReporter::ReportRuns(reports);
    }

    void PrintSummary() const {
        std::printf("\nSummary: medians of %d repetitions\n", Repetitions);
        for (const auto& [name, seconds] : medians_)
            std::printf("  %-40s %9.2f ms\n", name.c_str(), seconds * 1e3);
        if (!freshRunSeconds.empty())
            std::printf("  %-40s %9.2f ms  (slowest of %zu)\n", "run/fresh_process/a2, worst",
                        *std::max_element(freshRunSeconds.begin(), freshRunSeconds.end()) * 1e3,
                        freshRunSeconds.size());

        const std::string sq = FreshSquare;
        std::printf("\n");
        Ratio("whole run, warm / bare search (" + sq + ")", "run/warm/" + sq, "search/bare/" + sq,
              1.5);
        Ratio("first run of a process / bare search (" + sq + ")", "run/fresh_process/" + sq,
              "search/bare/" + sq, 5.0);
        Ratio("step-major first touch / bare search (" + sq + ")", "layout/step_major/first_touch",
              "search/bare/" + sq, 5.0);
        Ratio("recorded search / bare search (" + sq + ")", "search/recorded/" + sq,
              "search/bare/" + sq, 0);
        Ratio("move-major / step-major, warm", "layout/move_major/warm", "layout/step_major/warm",
              0);
        Ratio("move-major / step-major, first touch", "layout/move_major/first_touch",
              "layout/step_major/first_touch", 0);
        Ratio("step-major first touch, huge pages off / on", "layout/step_major/first_touch_no_thp",
              "layout/step_major/first_touch", 0);
        Ratio("move-major first touch, huge pages off / on", "layout/move_major/first_touch_no_thp",
              "layout/move_major/first_touch", 0);
        if (freshPeakRssKb > 0) {
            const double mb = static_cast<double>(freshPeakRssKb) / 1024.0;
            std::printf("  %-52s %7.1f MB (target <= 200 MB: %s)\n",
                        ("peak RSS of a process after one " + sq + " run").c_str(), mb,
                        mb <= 200.0 ? "met" : "MISSED");
        }
        std::fflush(stdout);
    }

private:
    void Keep(const std::string& name, double seconds, bool median) {
        for (auto& [n, kept] : medians_)
            if (n == name) {
                if (median)
                    kept = seconds;
                return;
            }
        medians_.emplace_back(name, seconds);
    }

    const double* Median(const std::string& name) const {
        for (const auto& [n, seconds] : medians_)
            if (n == name)
                return &seconds;
        return nullptr; // filtered out or failed
    }

    void Ratio(const std::string& label, const std::string& num, const std::string& den,
               double target) const {
        const double* n = Median(num);
        const double* d = Median(den);
        if (n == nullptr || d == nullptr)
            return;
        const double ratio = *n / *d;
        if (target > 0)
            std::printf("  %-52s %7.2fx    (target <= %.1fx: %s)\n", label.c_str(), ratio, target,
                        ratio <= target ? "met" : "MISSED");
        else
            std::printf("  %-52s %7.2fx\n", label.c_str(), ratio);
    }

    std::vector<std::pair<std::string, double>> medians_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--single-run")
        return SingleRun(argv[2]);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterAll();
    try {
        const ScratchDirectory dir("knight_bench");
        SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintSummary();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "knight_bench: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
