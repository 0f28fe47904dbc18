// Each program of code/ run as a student would run it, written out as the step window shows it
// for the run (its constants set to the board and the start square), compiled where its
// language is compiled: it prints the steps and tours that the program's own search makes.
#include "lesson/lessonsearch.h"
#include "lesson/strategy.h"
#include "run/searchcode.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace knight {
namespace {

// How to build and run one language's program, in the folder it was written to, as shell
// commands. `build` is empty for a language that runs from its source.
struct Toolchain {
    const SearchCodeLanguage* language;
    const char* tool; // the program that must be installed
    const char* build;
    const char* run;
};

const Toolchain Toolchains[] = {
    {&PythonCode, "python3", "", "python3 -W error search.py"},
    {&PascalCode, "fpc", "fpc -O2 -vw search.pas", "./search"},
    {&CppCode, "g++", "g++ -std=c++17 -O2 -Wall -Wextra -Werror -o search search.cpp", "./search"},
};

// The programs with the strategies, built and run alike.
const Toolchain StrategyToolchains[] = {
    {&PythonStrategyCode, "python3", "", "python3 -W error strategy.py"},
    {&PascalStrategyCode, "fpc", "fpc -O2 -vw strategy.pas", "./strategy"},
    {&CppStrategyCode, "g++", "g++ -std=c++17 -O2 -Wall -Wextra -Werror -o strategy strategy.cpp",
     "./strategy"},
};

struct Run {
    const char* name;
    BoardShape board;
    Square start;
};

// 4x5 from b1 sets the start's column and row apart: a program that swapped them would search
// from a2.
const Run Runs[] = {
    {"3x4_a1", {3, 4}, {1, 1}},
    {"4x5_b1", {4, 5}, {2, 1}},
    {"5x5_a1", FullBoard, {1, 1}},
};

void PrintTo(const Toolchain& toolchain, std::ostream* os) {
    *os << toolchain.language->key;
}
void PrintTo(const Run& run, std::ostream* os) {
    *os << run.name;
}

struct Output {
    int status = -1;
    std::string text;
};

// Runs `command` through the shell in `dir`, with its error output in its output.
Output Shell(const std::string& dir, const std::string& command) {
    Output out;
    FILE* pipe = popen(("cd '" + dir + "' && " + command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.text.append(buffer, n);
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

bool Installed(const char* tool) {
    return Shell("/", std::string("command -v ") + tool + " >/dev/null").status == 0;
}

class CountCalls final : public LessonSink {
public:
    void Step(std::int32_t, const PackedPath&) override {}
    void Tour(std::int32_t, std::int32_t) override {}
};

class Program : public ::testing::TestWithParam<std::tuple<Toolchain, Run>> {};

// Writes `language`'s program for `run` with `strategy` into a folder of its own, builds and
// runs it there, and gives the two figures it printed: steps and tours.
void RunProgram(const Toolchain& toolchain, const Run& run, const CodeStrategy& strategy,
                std::vector<long>& figures) {
    const SearchCodeLanguage& language = *toolchain.language;
    std::string dir = ::testing::TempDir() + "knight5-code-XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    // The folder goes, whatever the test finds.
    struct Removal {
        const std::string& dir;
        ~Removal() { Shell("/", "rm -rf '" + dir + "'"); }
    } removal{dir};
    {
        std::ofstream source(dir + "/" + std::string(language.file), std::ios::binary);
        for (std::size_t i = 0; i < language.lines.size(); ++i)
            source << language.LineFor(i, run.board, run.start, strategy) << '\n';
        ASSERT_TRUE(source.good());
    }
    if (*toolchain.build != '\0') {
        const Output built = Shell(dir, toolchain.build);
        ASSERT_EQ(built.status, 0) << built.text;
        // Free Pascal says "Warning:" and still succeeds; a class's compiler should say nothing.
        EXPECT_EQ(built.text.find("Warning"), std::string::npos) << built.text;
    }
    const Output ran = Shell(dir, toolchain.run);
    ASSERT_EQ(ran.status, 0) << ran.text;

    const std::regex number("[0-9]+");
    for (auto it = std::sregex_iterator(ran.text.begin(), ran.text.end(), number);
         it != std::sregex_iterator(); ++it)
        figures.push_back(std::stol(it->str()));
    ASSERT_EQ(figures.size(), 2u) << ran.text;
}

TEST_P(Program, MakesTheSearchsStepsAndTours) {
    const auto& [toolchain, run] = GetParam();
    if (!Installed(toolchain.tool))
        GTEST_SKIP() << toolchain.tool << " is not installed (tools/deps.sh installs it)";
    std::vector<long> figures;
    RunProgram(toolchain, run, {}, figures);
    if (HasFatalFailure())
        return;

    CountCalls sink;
    const LessonCounts expected = StreamLesson(run.board, run.start, sink);
    EXPECT_EQ(figures[0], expected.steps);
    EXPECT_EQ(figures[1], expected.tours);
    if (run.board == FullBoard && run.start == Square{1, 1}) {
        // The main run's figures from a1.
        EXPECT_EQ(figures[0], 3'470'158);
        EXPECT_EQ(figures[1], 304);
    }
}

std::string NameOf(const ::testing::TestParamInfo<std::tuple<Toolchain, Run>>& info) {
    return std::string(std::get<0>(info.param).language->key) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(SearchCode, Program,
                         ::testing::Combine(::testing::ValuesIn(Toolchains),
                                            ::testing::ValuesIn(Runs)),
                         NameOf);

// The programs with the strategies, with each rule written in: the figures of the program's own
// search with that strategy.
struct StrategyCase {
    const char* name;
    Strategy strategy;
};
const StrategyCase StrategyCases[] = {
    {"order", {StrategyKind::Order, {3, 8, 1, 6, 2, 7, 4, 5}}},
    {"warnsdorff", {StrategyKind::Warnsdorff}},
    {"cut", {StrategyKind::Cut}},
};
void PrintTo(const StrategyCase& c, std::ostream* os) {
    *os << c.name;
}

class StrategyProgramRun
    : public ::testing::TestWithParam<std::tuple<Toolchain, Run, StrategyCase>> {};

TEST_P(StrategyProgramRun, MakesTheStrategysStepsAndTours) {
    const auto& [toolchain, run, c] = GetParam();
    if (!Installed(toolchain.tool))
        GTEST_SKIP() << toolchain.tool << " is not installed (tools/deps.sh installs it)";
    CodeStrategy strategy;
    strategy.rule = c.strategy.kind == StrategyKind::Order        ? JumpPlan::Rule::Order
                    : c.strategy.kind == StrategyKind::Warnsdorff ? JumpPlan::Rule::Warnsdorff
                                                                  : JumpPlan::Rule::Cut;
    for (std::size_t i = 0; i < 8; ++i)
        strategy.order[i] = static_cast<std::uint8_t>(c.strategy.order[i]);
    std::vector<long> figures;
    RunProgram(toolchain, run, strategy, figures);
    if (HasFatalFailure())
        return;
    const StrategyFigures expected = SearchWithStrategy(run.board, run.start, c.strategy);
    EXPECT_EQ(figures[0], expected.steps);
    EXPECT_EQ(figures[1], expected.tours);
}

// 3x4 and 5x5 from a1: the lesson's first board and the main run's.
const Run StrategyRuns[] = {Runs[0], Runs[2]};

INSTANTIATE_TEST_SUITE_P(
    StrategyCode, StrategyProgramRun,
    ::testing::Combine(::testing::ValuesIn(StrategyToolchains), ::testing::ValuesIn(StrategyRuns),
                       ::testing::ValuesIn(StrategyCases)),
    [](const ::testing::TestParamInfo<std::tuple<Toolchain, Run, StrategyCase>>& row) {
        return std::string(std::get<0>(row.param).language->key.substr(0, 3)) + "_" +
               std::get<1>(row.param).name + "_" + std::get<2>(row.param).name;
    });

} // namespace
} // namespace knight
