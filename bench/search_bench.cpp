// What a search run costs, and where the cost goes.
//
// The cases, all in one program run so that their ratios compare like with like:
//   run/warm/<sq>        a whole run (search, recording, report) with the step history's pages
//                        already backed by memory;
//   search/bare/<sq>     the very same search with a recorder that does nothing: the floor;
//   search/recorded/<sq> the search with the program's recorder, no report: what recording adds;
//   history/path_length/a2  PathLength of every step of an a2 run, as a view of the whole search
//                        asks for it: the CPU time of one call is the counter per_call;
//   run/fresh_process/a2 the first run of a new process, which also pays for backing the step
//                        history's pages; timed inside a child process (`--single-run a2`),
//                        which also reports the run's CPU time and its peak resident memory;
//   layout/packed16/<touch>  the search from a2 recording the program's 16-byte record into a
//                        store of the benchmark's own, mapped as the program maps its step
//                        history, either warm or freshly mapped for every iteration (map, run,
//                        unmap, faults included).
// A summary of medians and ratios follows the table, each ratio by wall-clock and by CPU time:
// on a loaded machine the wall clock also counts the time other processes had the CPU.
//
// Reports are written into a temporary directory that is removed at the end.

#include "benchsupport.h"
#include "engine/runstate.h"
#include "engine/search.h"
#include "medianreporter.h"
#include "run/searchrun.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using knight::State;

// Fixed iteration counts, so that every repetition does the same work and a default run of the
// whole program stays within about a minute on two cores.
constexpr int Repetitions = 9;
constexpr int RunIterations = 3;     // a whole run or a search: tens of milliseconds
constexpr int FreshIterations = 1;   // a child process or a fresh 500 MB mapping per iteration
constexpr char FreshSquare[] = "a2"; // the square of the layout and fresh-process cases

using knight::bench::NullWindow;
using knight::bench::ScratchDirectory;

// Pages reserved by the program's own call for its step history. Live for one benchmark case
// or, for the first-touch case, one iteration.
class Mapping {
public:
    explicit Mapping(std::size_t bytes)
        : bytes_(bytes), data_(static_cast<std::uint8_t*>(knight::ReservePages(bytes))) {}
    ~Mapping() { knight::ReleasePages(data_, bytes_); }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    std::uint8_t* Data() const { return data_; }

private:
    std::size_t bytes_;
    std::uint8_t* data_;
};

// The store the Packed16 recorder below writes into; a recorder has only static functions, so
// it can only find its store through a global. Set by each layout case before it searches.
std::uint8_t* scratchStore = nullptr;

// A recorder that records nothing and keeps nothing: the bare search. Its path is empty, which
// the search hands down at no cost.
struct NoRecorder {
    struct Path {};
    static Path Before(std::uint8_t) { return {}; }
    static Path Enter(Path, int, knight::Square) { return {}; }
    static void Record(Path) {}
};

// The program's record, the path packed in 16 bytes and handed down the recursion, stored into
// the benchmark's own store.
struct Packed16 : knight::detail::StepRecorder {
    static void Record(const knight::PackedPath& path) {
        reinterpret_cast<knight::PackedPath*>(scratchStore)[State.StepCount - 1] = path;
    }
};
constexpr std::size_t Packed16Bytes = knight::SnapshotStore::Bytes;

// Puts the engine where RunSearch puts it before ExtendPath(1), without the report: counters at
// zero, the path empty but for the start square in move 1, and only that square marked.
template <class Recorder> void SearchFrom(std::string_view startText) {
    State.StepCount = 0;
    State.SolutionCount = 0;
    knight::SetUpSearch(startText);
    knight::detail::Search<Recorder>(1, Recorder::Before(1));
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
        SearchFrom<NoRecorder>(square);
    SetStepRate(state, State.StepCount);
}

// The program's own recorder into the program's step history, without the report.
void BM_RecordedSearch(benchmark::State& state, std::string square) {
    SearchFrom<knight::detail::StepRecorder>(square); // backs the step history's pages
    for (auto _ : state)
        SearchFrom<knight::detail::StepRecorder>(square);
    SetStepRate(state, State.StepCount);
}

void BM_PathLength(benchmark::State& state, std::string square) {
    SearchFrom<knight::detail::StepRecorder>(square);
    const std::int32_t steps = State.StepCount;
    for (auto _ : state) {
        std::int64_t total = 0;
        for (std::int32_t s = 1; s <= steps; ++s)
            total += State.StepHistory.PathLength(s);
        benchmark::DoNotOptimize(total);
    }
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(steps) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class Recorder> void BM_LayoutWarm(benchmark::State& state, std::size_t bytes) {
    const Mapping store(bytes);
    scratchStore = store.Data();
    SearchFrom<Recorder>(FreshSquare); // backs the pages this search writes
    for (auto _ : state)
        SearchFrom<Recorder>(FreshSquare);
    scratchStore = nullptr;
    SetStepRate(state, State.StepCount);
}

template <class Recorder> void BM_LayoutFirstTouch(benchmark::State& state, std::size_t bytes) {
    for (auto _ : state) {
        const Mapping store(bytes);
        scratchStore = store.Data();
        SearchFrom<Recorder>(FreshSquare);
    } // unmapped inside the timed region: returning the pages is part of the cost
    scratchStore = nullptr;
    SetStepRate(state, State.StepCount);
}

// ---- one run in a fresh process ---------------------------------------------------------------

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// User and system time, the kernel's work of backing fresh pages included.
double CpuSeconds(const rusage& usage) {
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

double OwnCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

struct SingleRunResult {
    double seconds = 0;         // wall-clock time of the run
    double cpuSeconds = 0;      // CPU time of the run
    double childCpuSeconds = 0; // CPU time of the whole child process, start-up and exit included
    std::int64_t steps = 0;
    long peakRssKb = 0;
};

// `knight_bench --single-run <square>`: one whole run as the first thing this process does,
// printed as one line the parent parses and a person can read.
int SingleRun(const char* square) {
    try {
        const ScratchDirectory dir("knight_bench");
        NullWindow window(square);
        const double cpuBegin = OwnCpuSeconds();
        const auto begin = std::chrono::steady_clock::now();
        knight::RunSearch(window);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        const double cpu = OwnCpuSeconds() - cpuBegin;
        std::printf("seconds=%.9f cpu_seconds=%.6f steps=%lld peak_rss_kb=%ld\n", took.count(), cpu,
                    static_cast<long long>(State.StepCount), knight::bench::StatusKb("VmHWM"));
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
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    SingleRunResult r;
    long long steps = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(output.c_str(), "seconds=%lf cpu_seconds=%lf steps=%lld peak_rss_kb=%ld",
                    &r.seconds, &r.cpuSeconds, &steps, &r.peakRssKb) != 4)
        throw std::runtime_error("the --single-run child failed: " + output);
    r.steps = steps;
    r.childCpuSeconds = CpuSeconds(usage);
    return r;
}

// What the --single-run children reported, over all repetitions: Google Benchmark's CPU column
// is this process's, which waits, so the summary takes the children's medians from here.
std::vector<double> freshRunSeconds;
std::vector<double> freshRunCpuSeconds;
std::vector<double> freshChildCpuSeconds;
long freshPeakRssKb = 0;

void BM_FreshProcessRun(benchmark::State& state, std::string square) {
    SingleRunResult last;
    double seconds = 0;
    try {
        for (auto _ : state) {
            last = RunChild(square.c_str());
            state.SetIterationTime(last.seconds);
            freshRunSeconds.push_back(last.seconds);
            freshRunCpuSeconds.push_back(last.cpuSeconds);
            freshChildCpuSeconds.push_back(last.childCpuSeconds);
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
    state.counters["run_cpu_ms"] = last.cpuSeconds * 1e3;
    state.counters["peak_rss_MB"] = static_cast<double>(last.peakRssKb) / 1024.0;
}

// ---- registration and summary -----------------------------------------------------------------

constexpr const char* RunSquares[] = {"a1", "a2", "c3"};

// Case names in the order registered: the summary lists the cases in this order, whatever order
// their repetitions ran in.
std::vector<std::string> caseNames;

template <class... Args>
benchmark::internal::Benchmark* Add(const std::string& name, int iterations, Args&&... args) {
    caseNames.push_back(name);
    return benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->Repetitions(Repetitions)
        ->ReportAggregatesOnly(true);
}

void RegisterAll() {
    for (const std::string sq : RunSquares)
        Add("search/bare/" + sq, RunIterations, BM_BareSearch, sq);
    for (const std::string sq : RunSquares)
        Add("search/recorded/" + sq, RunIterations, BM_RecordedSearch, sq);
    Add("history/path_length/" + std::string(FreshSquare), RunIterations, BM_PathLength,
        std::string(FreshSquare));
    for (const std::string sq : RunSquares)
        Add("run/warm/" + sq, RunIterations, BM_WholeRun, sq);
    Add("run/fresh_process/" + std::string(FreshSquare), FreshIterations, BM_FreshProcessRun,
        std::string(FreshSquare))
        ->UseManualTime();

    Add("layout/packed16/warm", RunIterations, BM_LayoutWarm<Packed16>, Packed16Bytes);
    Add("layout/packed16/first_touch", FreshIterations, BM_LayoutFirstTouch<Packed16>,
        Packed16Bytes);
}

class SummaryReporter : public knight::bench::MedianReporter {
public:
    void PrintSummary() {
        const std::string fresh = "run/fresh_process/" + std::string(FreshSquare);
        if (!freshRunSeconds.empty()) {
            // The children's own CPU times stand in for this process's, which only waited.
            if (Times* times = Median(fresh))
                times->cpu = knight::bench::Median(freshRunCpuSeconds);
        }

        std::printf("\nSummary: medians of %d repetitions%37s %9s\n", Repetitions, "wall", "CPU");
        for (const std::string& name : caseNames)
            if (const Times* times = Median(name))
                std::printf("  %-52s %9.2f ms %9.2f ms\n", name.c_str(), times->wall * 1e3,
                            times->cpu * 1e3);
        if (!freshRunSeconds.empty()) {
            std::printf("  %-52s %9.2f ms %9.2f ms\n", (fresh + ", slowest").c_str(),
                        *std::max_element(freshRunSeconds.begin(), freshRunSeconds.end()) * 1e3,
                        *std::max_element(freshRunCpuSeconds.begin(), freshRunCpuSeconds.end()) *
                            1e3);
            std::printf("  %-52s %12s %9.2f ms\n", (fresh + ", whole child process").c_str(), "",
                        knight::bench::Median(freshChildCpuSeconds) * 1e3);
        }

        const std::string sq = FreshSquare;
        const std::string bare = "search/bare/" + sq;
        std::printf("\n  %-52s %9s %9s\n", "ratio", "wall", "CPU");
        Ratio("whole run, warm / bare search (" + sq + ")", "run/warm/" + sq, bare, 1.3);
        Ratio("first run of a process / bare search (" + sq + ")", fresh, bare, 2.0);
        Ratio("recorded search / bare search (" + sq + ")", "search/recorded/" + sq, bare, 0);
        Ratio("packed16 warm / bare search (" + sq + ")", "layout/packed16/warm", bare, 0);
        Ratio("packed16 first touch / bare search (" + sq + ")", "layout/packed16/first_touch",
              bare, 0);
        if (freshPeakRssKb > 0) {
            const double mb = static_cast<double>(freshPeakRssKb) / 1024.0;
            std::printf("  %-52s %7.1f MB (target <= 80 MB: %s)\n",
                        ("peak RSS of a process after one " + sq + " run").c_str(), mb,
                        mb <= 80.0 ? "met" : "MISSED");
        }
        std::fflush(stdout);
    }

private:
    void Ratio(const std::string& label, const std::string& num, const std::string& den,
               double target) const {
        const Times* n = Median(num);
        const Times* d = Median(den);
        if (n == nullptr || d == nullptr)
            return;
        const double wall = n->wall / d->wall;
        const double cpu = n->cpu / d->cpu;
        if (target > 0)
            std::printf("  %-52s %8.2fx %8.2fx  (target <= %.1fx: %s by wall, %s by CPU)\n",
                        label.c_str(), wall, cpu, target, wall <= target ? "met" : "MISSED",
                        cpu <= target ? "met" : "MISSED");
        else
            std::printf("  %-52s %8.2fx %8.2fx\n", label.c_str(), wall, cpu);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--single-run")
        return SingleRun(argv[2]);

    // The repetitions of all cases run in a random order, so that a spell of load on a shared
    // machine spreads over every case instead of falling on the few that ran just then. A flag
    // given on the command line comes later and wins.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int argCount = static_cast<int>(args.size());
    benchmark::Initialize(&argCount, args.data());
    if (benchmark::ReportUnrecognizedArguments(argCount, args.data()))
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
