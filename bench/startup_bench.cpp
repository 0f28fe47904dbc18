// What starting the command line costs, each figure beside its baseline in one run, in
// alternating rounds so that the machine's load falls on both alike:
//   - knight5 --version beside a QtCore hello: wall-clock time and peak memory of the process;
//   - knight5 --square a2 beside the bare search from a2 (counting only, no Qt, no report), and
//     beside the same whole run without Qt (the tours recorded, the report written): whole
//     processes;
//   - what the dynamic loader loads for each (LD_DEBUG=files), and whether any of it is the
//     window toolkit.
// The programs' paths are set by the build; another knight5 may be named as the one argument,
// to compare a build of another version. Medians of Rounds runs each.

#include "benchsupport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Rounds = 40;
constexpr double VersionTarget = 1.2; // time and memory, over a QtCore hello
constexpr double SquareTarget = 1.15; // time, over the bare search

using knight::bench::Median;

struct Run {
    double seconds = 0;
    double maxRssKb = 0;
};

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs `argv` with its output thrown away, or its standard error into `errFd` when given, and
// the environment variable `extra` ("NAME=value") set when given.
Run Start(const std::vector<std::string>& argv, const char* extra = nullptr, int errFd = -1) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const double start = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(errFd >= 0 ? errFd : null, STDERR_FILENO);
        if (extra != nullptr)
            putenv(const_cast<char*>(extra));
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const double seconds = Now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0].c_str(), status);
        std::exit(1);
    }
    return {seconds, static_cast<double>(usage.ru_maxrss)};
}

// The files the loader loads for `argv`, by their names.
std::set<std::string> Loaded(const std::vector<std::string>& argv) {
    char path[] = "/tmp/knight_startup_bench_XXXXXX";
    const int fd = mkstemp(path);
    Start(argv, "LD_DEBUG=files", fd);
    std::set<std::string> names;
    if (FILE* f = fdopen(fd, "r")) {
        std::rewind(f);
        char line[4096];
        while (std::fgets(line, sizeof line, f) != nullptr) {
            const std::string l(line);
            const std::size_t at = l.find("file=");
            const bool loads = l.find("needed by") != std::string::npos ||
                               l.find("dynamically loaded") != std::string::npos;
            if (at == std::string::npos || !loads)
                continue;
            std::string name = l.substr(at + 5, l.find(' ', at) - at - 5);
            names.insert(name.substr(name.rfind('/') + 1));
        }
        std::fclose(f);
    }
    unlink(path);
    return names;
}

void PrintLoaded(const char* what, const std::vector<std::string>& argv) {
    const std::set<std::string> names = Loaded(argv);
    std::vector<std::string> toolkit;
    for (const std::string& n : names)
        for (const char* lib : {"libQt6Gui", "libQt6Widgets", "libX11", "libxcb", "libGL", "libEGL",
                                "libfontconfig", "libfreetype", "libharfbuzz"})
            if (n.rfind(lib, 0) == 0)
                toolkit.push_back(n);
    const bool qtCore = names.count("libQt6Core.so.6") != 0;
    std::printf("  %-34s %3zu libraries loaded, %s, %s\n", what, names.size(),
                qtCore ? "QtCore" : "no Qt",
                toolkit.empty() ? "none of the window toolkit" : "WITH the window toolkit:");
    for (const std::string& n : toolkit)
        std::printf("      %s\n", n.c_str());
}

struct Pair {
    std::vector<double> time, base, rss, baseRss;
};

void Report(const char* what, const Pair& p, double target, bool memory) {
    const double t = Median(p.time), b = Median(p.base);
    std::printf("  %-34s %7.2f ms against %.2f ms: %.2fx (target <= %.2fx: %s)\n", what, t * 1e3,
                b * 1e3, t / b, target, t <= target * b ? "met" : "MISSED");
    if (memory) {
        const double r = Median(p.rss), br = Median(p.baseRss);
        std::printf("  %-34s %7.0f KB against %.0f KB: %.2fx (target <= %.2fx: %s)\n",
                    "  peak memory", r, br, r / br, target, r <= target * br ? "met" : "MISSED");
    }
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string program = argc > 1 ? argv[1] : KNIGHT5_PROGRAM;
    // --square writes its report into the working directory: a scratch one.
    const knight::bench::ScratchDirectory dir("knight_startup_bench");
    const std::vector<std::string> version{program, "--version"};
    const std::vector<std::string> hello{KNIGHT_QTCORE_HELLO};
    const std::vector<std::string> square{program, "--square", "a2"};
    const std::vector<std::string> bare{KNIGHT_BARE_SEARCH, "a2"};
    const std::vector<std::string> whole{KNIGHT_BARE_SEARCH, "--whole", "a2"};

    std::printf("Libraries, as the dynamic loader names them:\n");
    PrintLoaded("knight5 --version", version);
    PrintLoaded("knight5 --square a2", square);
    PrintLoaded("a QtCore hello", hello);
    PrintLoaded("the bare search from a2", bare);

    // One of each first, so that every file they read is in the page cache.
    for (const auto* command : {&version, &hello, &square, &bare, &whole})
        Start(*command);
    Pair v, s, w;
    for (int round = 0; round < Rounds; ++round) {
        // Each pair in turn one way round and the other, so that neither always follows the
        // heavy runs, whose memory the system is still taking back as the next one starts.
        const bool turn = round % 2 == 0;
        Run a, b, c, d, e;
        (turn ? a : b) = Start(turn ? version : hello);
        (turn ? b : a) = Start(turn ? hello : version);
        (turn ? c : d) = Start(turn ? square : bare);
        (turn ? d : c) = Start(turn ? bare : square);
        e = Start(whole);
        w.time.push_back(c.seconds);
        w.base.push_back(e.seconds);
        v.time.push_back(a.seconds);
        v.rss.push_back(a.maxRssKb);
        v.base.push_back(b.seconds);
        v.baseRss.push_back(b.maxRssKb);
        s.time.push_back(c.seconds);
        s.base.push_back(d.seconds);
    }
    std::printf("\nWhole processes, medians of %d alternating rounds:\n", Rounds);
    Report("knight5 --version / QtCore hello", v, VersionTarget, true);
    Report("knight5 --square a2 / bare search", s, SquareTarget, false);
    Report("knight5 --square a2 / run without Qt", w, SquareTarget, false);
    return 0;
}
