// The all-moves export after a whole run: the file's lines and size, the refusal of any existing
// entry of its name, and failures that leave neither a truncated file nor a temporary one.
#include "engine/runstate.h"
#include "report/allmovesfile.h"
#include "run/allmoves.h"
#include "run/searchrun.h"
#include "support/platform.h"
#include "support/recordingwindow.h"
#include "support/workdir.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifndef _WIN32
#include "support/child.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace knight {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RecordingWindow;
using testing::ScopedWorkDir;

constexpr char A1File[] = "knight5a1pr_all";
constexpr char A1Report[] = "knight5a1pr.htm";
constexpr char A1Exists[] = "Файл knight5a1pr_all уже существует";

// The captions depend on the order of Button1's changes, which the plain recorder does not keep.
class ExportWindow : public RecordingWindow {
public:
    std::vector<std::string> button1Calls;

    void SetButton1Caption(std::string_view caption) override {
        button1Calls.push_back("caption " + std::string(caption));
        RecordingWindow::SetButton1Caption(caption);
    }
    void SetButton1Enabled(bool enabled) override {
        button1Calls.push_back(enabled ? "enable" : "disable");
        RecordingWindow::SetButton1Enabled(enabled);
    }
};

// A fresh directory and a window that has just finished a run.
class AllMovesExport : public ::testing::Test {
protected:
    void Run(const std::string& start) {
        window.edit1 = start;
        RunSearch(window);
        window.button1Calls.clear();
    }

    void ExpectButton1LeftForExport() const {
        EXPECT_EQ(window.button1Caption, "Вывести все ходы в файл");
        EXPECT_TRUE(window.button1Enabled);
        EXPECT_TRUE(window.button1Calls.empty());
    }

    ScopedWorkDir dir;
    ExportWindow window;
};

// The byte count the format gives for the last run: 3 per square plus CR LF for every step's
// line, 82 for every tour's line. Path lengths are counted in the run's own history.
std::uintmax_t ExpectedSize() {
    std::uintmax_t bytes = 0;
    for (std::int32_t s = 1; s <= State.StepCount; ++s) {
        int length = 0;
        for (int m = 1; m <= SquareCount; ++m)
            length += State.StepHistory.Col(s, m) != 0 ? 1 : 0;
        bytes += 3 * length + 2;
    }
    return bytes + 82 * static_cast<std::uintmax_t>(State.SolutionCount);
}

// The line the format gives for step s: every move that has a square, in order, as its letter,
// its digit and one space.
std::string StepText(std::int32_t s) {
    std::string text;
    for (int m = 1; m <= SquareCount; ++m) {
        const Square sq = State.StepHistory.At(s, m);
        if (sq.col != 0)
            text += {static_cast<char>('a' + sq.col - 1), static_cast<char>('0' + sq.row), ' '};
    }
    return text;
}

// What the tests look at in a file too large to hold as a list of lines.
struct LineScan {
    std::int64_t count = 0;
    bool crLfOnly = true;    // every line ends in CR LF, the last one too, and holds no other end
    bool formatChars = true; // nothing but a..e, 0..9 and spaces before the line ends
    std::int64_t firstWrongStep = 0;            // first of lines 1..StepCount unlike StepText
    std::vector<std::int64_t> emptyLines;       // their numbers, from 1
    std::map<std::int64_t, std::string> picked; // the lines asked for, by number
    std::string last;
};

LineScan ScanLines(const std::string& name, const std::set<std::int64_t>& wanted) {
    LineScan scan;
    std::ifstream in(name, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        ++scan.count;
        if (in.eof() || line.empty() || line.back() != '\r') {
            scan.crLfOnly = false; // no LF at the very end, or an LF without its CR
        } else {
            line.pop_back();
        }
        for (const char c : line)
            if (!((c >= 'a' && c <= 'e') || (c >= '0' && c <= '9') || c == ' '))
                scan.formatChars = false;
        if (scan.firstWrongStep == 0 && scan.count <= State.StepCount &&
            line != StepText(static_cast<std::int32_t>(scan.count)))
            scan.firstWrongStep = scan.count;
        if (line.empty())
            scan.emptyLines.push_back(scan.count);
        if (wanted.contains(scan.count))
            scan.picked[scan.count] = line;
        scan.last = std::move(line);
    }
    return scan;
}

TEST_F(AllMovesExport, FromA1WritesEveryStepThenEveryTour) {
    Run("a1");
    ASSERT_EQ(State.SolutionCount, 304);
    const std::int64_t steps = State.StepCount;

    const ExportOutcome outcome = WriteAllMoves(window);
    EXPECT_EQ(outcome.result, AllMovesOutcome::Written);
    EXPECT_EQ(outcome.fileName, A1File);
    EXPECT_EQ(window.button1Calls, (std::vector<std::string>{
                                       "disable", "caption Ходы выведены в файл knight5a1pr_all"}));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{A1Report, A1File}));

    EXPECT_EQ(fs::file_size(A1File), ExpectedSize());
    const LineScan scan = ScanLines(A1File, {1, 2, 21, 22, steps + 1});
    EXPECT_TRUE(scan.crLfOnly);
    EXPECT_TRUE(scan.formatChars);
    EXPECT_EQ(scan.count, steps + 304);
    EXPECT_EQ(scan.firstWrongStep, 0);

    const std::string deep = "a1 b3 c5 e4 d2 b1 c3 d5 e3 d1 b2 c4 e5 d3 e1 c2 d4 e2 c1 a2 b4 ";
    ASSERT_EQ(deep.size(), 63u);
    EXPECT_EQ(scan.picked.at(1), "a1 ");
    EXPECT_EQ(scan.picked.at(2), "a1 b3 ");
    EXPECT_EQ(scan.picked.at(21), deep);
    EXPECT_EQ(scan.picked.at(22), deep.substr(0, 60));
    // The retreat from the start square closes section 1, and no other step has an empty path.
    EXPECT_EQ(scan.emptyLines, std::vector<std::int64_t>{steps});
    EXPECT_EQ(scan.picked.at(steps + 1),
              "  1  a1 b3 c5 e4 d2 b1 c3 a4 b2 d1 e3 d5 b4 a2 c1 e2 d4 b5 a3 c2 e1 d3 e5 c4 a5 ");
    EXPECT_EQ(scan.last,
              "304  a1 c2 b4 a2 c1 e2 d4 b5 a3 b1 d2 e4 c3 d5 e3 d1 b2 a4 c5 b3 a5 c4 e5 d3 e1 ");
}

TEST_F(AllMovesExport, WithoutToursTheFileEndsAfterTheSteps) {
    Run("a2"); // one of the longest runs: the largest file there is
    ASSERT_EQ(State.SolutionCount, 0);
    const std::int64_t steps = State.StepCount;

    WriteAllMoves(window);
    EXPECT_EQ(window.button1Caption, "Ходы выведены в файл knight5a2pr_all");
    EXPECT_EQ(fs::file_size("knight5a2pr_all"), ExpectedSize());
    const LineScan scan = ScanLines("knight5a2pr_all", {});
    EXPECT_TRUE(scan.crLfOnly);
    EXPECT_EQ(scan.count, steps);
    EXPECT_EQ(scan.firstWrongStep, 0);
    EXPECT_EQ(scan.emptyLines, std::vector<std::int64_t>{steps});
}

// Snapshots of shapes that no search records, and tour numbers beyond three digits, as the
// store can hold them: the lines still follow the format's rule.
TEST(AllMovesFile, FollowsTheRuleForAnyShapeOfSnapshot) {
    ScopedWorkDir dir;
    const std::vector<std::string> tour = {"a1", "b3", "c5", "e4", "d2", "b1", "c3", "a4", "b2",
                                           "d1", "e3", "d5", "b4", "a2", "c1", "e2", "d4", "b5",
                                           "a3", "c2", "e1", "d3", "e5", "c4", "a5"};
    std::vector<std::string> seventeenThenLast(tour.begin(), tour.begin() + 17);
    seventeenThenLast.resize(SquareCount);
    seventeenThenLast.back() = "e5";
    struct Row {
        std::vector<std::string> moves; // "" for a move without a square
        std::string line;
    };
    const std::vector<Row> rows = {
        {tour, "a1 b3 c5 e4 d2 b1 c3 a4 b2 d1 e3 d5 b4 a2 c1 e2 d4 b5 a3 c2 e1 d3 e5 c4 a5 "},
        {{}, ""},
        {{"a1", "", "c3"}, "a1 c3 "},
        {{"", "b3"}, "b3 "},
        {seventeenThenLast, "a1 b3 c5 e4 d2 b1 c3 a4 b2 d1 e3 d5 b4 a2 c1 e2 d4 e5 "},
        {{tour.begin(), tour.begin() + 16}, "a1 b3 c5 e4 d2 b1 c3 a4 b2 d1 e3 d5 b4 a2 c1 e2 "},
    };
    State.StepCount = static_cast<std::int32_t>(rows.size());
    for (std::int32_t s = 1; s <= State.StepCount; ++s) {
        SnapshotStore::Path snapshot = {};
        const auto& moves = rows[static_cast<std::size_t>(s - 1)].moves;
        for (std::size_t m = 0; m < moves.size(); ++m)
            if (!moves[m].empty()) {
                snapshot.col[m] = static_cast<std::uint8_t>(moves[m][0] - 'a' + 1);
                snapshot.row[m] = static_cast<std::uint8_t>(moves[m][1] - '0');
            }
        State.StepHistory.SetSnapshot(s, snapshot);
    }
    State.SolutionCount = SolutionCapacity;
    for (int k = 1; k <= SolutionCapacity; ++k)
        State.SolutionSteps[k] = 1;

    ASSERT_EQ(WriteAllMovesFile("moves"), AllMovesOutcome::Written);
    bool malformed = true;
    const auto lines = testing::SplitCrLf(ReadFile("moves"), &malformed);
    EXPECT_FALSE(malformed);
    ASSERT_EQ(lines.size(), rows.size() + SolutionCapacity);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(lines[i], rows[i].line) << "step " << i + 1;
    const std::string& tourLine = rows[0].line;
    EXPECT_EQ(lines[rows.size()], "  1  " + tourLine);
    EXPECT_EQ(lines[rows.size() + 9], " 10  " + tourLine);
    EXPECT_EQ(lines[rows.size() + 99], "100  " + tourLine);
    EXPECT_EQ(lines.back(), "1000  " + tourLine);
}

struct ExistingEntry {
    const char* name;
    void (*make)(const fs::path& at);
    // Fails the test unless the entry is as `make` left it, as far as the test's user may look.
    void (*expectUntouched)(const fs::path& at);
    // Why the entry cannot be made here, or nullptr.
    const char* (*cannotMake)() = [] { return static_cast<const char*>(nullptr); };
    friend void PrintTo(const ExistingEntry& e, std::ostream* os) { *os << e.name; }
};

// The entry itself, not what it leads to: another entry put in its place has another inode, and
// anything written into it moves its modification time. Taken with lstat, which needs no right
// to read the entry, so it holds for root and for every other user alike.
struct EntryStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0; // type and permission bits
    std::int64_t size = 0;
    std::int64_t mtimeSec = 0;
    std::int64_t mtimeNsec = 0;

    friend bool operator==(const EntryStamp&, const EntryStamp&) = default;
    friend void PrintTo(const EntryStamp& e, std::ostream* os) {
        *os << "inode " << e.device << ":" << e.inode << ", mode 0" << std::oct << e.mode
            << std::dec << ", " << e.size << " bytes, modified " << e.mtimeSec << "."
            << e.mtimeNsec;
    }
};

#ifndef _WIN32
std::optional<EntryStamp> StampOf(const fs::path& at) {
    struct stat st {};
    if (lstat(at.c_str(), &st) != 0)
        return std::nullopt;
    return EntryStamp{st.st_dev,  st.st_ino,         st.st_mode,
                      st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}
#else
// The C runtime's stat knows no inode here; the type, the permissions, the size and the time of
// the last write still show a replaced or rewritten entry.
std::optional<EntryStamp> StampOf(const fs::path& at) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(at, ec);
    if (ec || !fs::exists(status))
        return std::nullopt;
    EntryStamp stamp;
    stamp.mode = static_cast<std::uint32_t>(status.type()) << 16 |
                 static_cast<std::uint32_t>(status.permissions());
    if (fs::is_regular_file(status))
        stamp.size = static_cast<std::int64_t>(fs::file_size(at));
    const auto written = fs::last_write_time(at).time_since_epoch();
    stamp.mtimeNsec = std::chrono::duration_cast<std::chrono::nanoseconds>(written).count();
    return stamp;
}
#endif

constexpr char EarlierExport[] = "a1 \r\n";

void MakeFile(const fs::path& at) {
    std::ofstream(at, std::ios::binary) << EarlierExport;
}

void ExpectFileAsMade(const fs::path& at) {
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(at)));
    // The size first: a file the export replaced is far too large to show in a failure.
    ASSERT_EQ(fs::file_size(at), std::string_view(EarlierExport).size());
    EXPECT_EQ(ReadFile(at), EarlierExport);
}

class ExistingEntryIsRefused : public AllMovesExport,
                               public ::testing::WithParamInterface<ExistingEntry> {};

TEST_P(ExistingEntryIsRefused, LeavingItUntouched) {
    if (const char* why = GetParam().cannotMake())
        GTEST_SKIP() << why;
    Run("a1");
    GetParam().make(A1File);
    const std::optional<EntryStamp> made = StampOf(A1File);
    ASSERT_TRUE(made.has_value());

    WriteAllMoves(window);
    EXPECT_EQ(window.button1Calls,
              (std::vector<std::string>{std::string("caption ") + A1Exists, "disable"}));
    EXPECT_EQ(StampOf(A1File), made);
    GetParam().expectUntouched(A1File);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{A1Report, A1File}));
}

INSTANTIATE_TEST_SUITE_P(
    AnyKind, ExistingEntryIsRefused,
    ::testing::Values(
        ExistingEntry{"ReadableFile", MakeFile, ExpectFileAsMade},
        // Root could open it and must be refused all the same; only root could read it back.
        ExistingEntry{
            "UnreadableFile",
            [](const fs::path& at) {
                MakeFile(at);
                fs::permissions(at, fs::perms::none);
            },
            [](const fs::path& at) { EXPECT_EQ(fs::status(at).permissions(), fs::perms::none); },
            [] { return testing::NoUnreadableFile; }},
        ExistingEntry{"Directory",
                      [](const fs::path& at) {
                          fs::create_directory(at);
                          MakeFile(at / "inside");
                      },
                      [](const fs::path& at) {
                          EXPECT_TRUE(fs::is_directory(fs::symlink_status(at)));
                          ExpectFileAsMade(at / "inside");
                      }},
        ExistingEntry{"DanglingSymlink",
                      [](const fs::path& at) { fs::create_symlink("missing", at); },
                      [](const fs::path& at) {
                          EXPECT_TRUE(fs::is_symlink(fs::symlink_status(at)));
                          EXPECT_EQ(fs::read_symlink(at), "missing");
                          EXPECT_FALSE(fs::exists(fs::symlink_status("missing")));
                      },
                      [] { return testing::CannotMake(fs::file_type::symlink); }}),
    [](const auto& row) { return std::string(row.param.name); });

// The name is looked at once more when the finished file is given it: an entry that turns up
// while the file is being written wins over the export.
TEST_F(AllMovesExport, AnEntryAppearingWhileWritingIsNotReplaced) {
    Run("a1");
    std::atomic<bool> done = false;
    std::atomic<bool> planted = false;
    std::thread rival([&] {
        while (!done && !planted) {
            for (const auto& e : fs::directory_iterator(dir.Path()))
                if (e.path().filename().string().starts_with(std::string(".") + A1File)) {
                    MakeFile(A1File);
                    planted = true;
                    break;
                }
        }
    });
    WriteAllMoves(window);
    done = true;
    rival.join();

    ASSERT_TRUE(planted) << "the export finished before the rival saw its temporary file";
    EXPECT_EQ(window.button1Caption, A1Exists);
    EXPECT_FALSE(window.button1Enabled);
    ExpectFileAsMade(A1File);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{A1Report, A1File}));
}

#ifndef _WIN32
// What the export did in a child process, as the parent learns it through a pipe.
struct ChildOutcome {
    std::string thrown; // "IoError: <message>", "other", or "" when it returned
    std::string caption;
    bool enabled = false;
    bool button1Touched = true;
};

// Runs the export in a child whose files may not grow beyond `limit` bytes, as on a full disk.
ChildOutcome ExportWithFileSizeLimit(ExportWindow& window, rlim_t limit) {
    const std::optional<std::string> output = testing::OutputOfChild([&window, limit] {
        std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit then fails with EFBIG
        const rlimit lim{limit, limit};
        std::string report;
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) {
            report = "setrlimit failed";
        } else {
            try {
                WriteAllMoves(window);
            } catch (const IoError& e) {
                report = std::string("IoError: ") + e.what();
            } catch (...) {
                report = "other";
            }
        }
        return report + '\n' + window.button1Caption + '\n' + (window.button1Enabled ? "1" : "0") +
               '\n' + (window.button1Calls.empty() ? "0" : "1");
    });
    if (!output)
        throw std::runtime_error("the child did not report");
    const std::string& text = *output;

    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        parts.push_back(text.substr(start, nl - start));
    parts.push_back(text.substr(start));
    if (parts.size() != 4)
        throw std::runtime_error("garbled report from the child: " + text);
    return {parts[0], parts[1], parts[2] == "1", parts[3] == "1"};
}
#endif

TEST_F(AllMovesExport, AWriteFailureHalfwayLeavesNothingAndTheNextExportSucceeds) {
#ifdef _WIN32
    GTEST_SKIP() << testing::NoFileSizeLimit;
#else
    Run("a1");
    constexpr rlim_t Limit = 4 << 20;
    ASSERT_GT(ExpectedSize(), 2 * Limit); // the failure comes well inside the file

    const ChildOutcome child = ExportWithFileSizeLimit(window, Limit);
    EXPECT_TRUE(child.thrown.starts_with("IoError: ")) << child.thrown;
    // It names the file the user asked for, not the temporary one.
    EXPECT_NE(child.thrown.find(std::string(" ") + A1File + ": "), std::string::npos)
        << child.thrown;
    // In Russian like the rest of the sentence; it was "File too large".
    EXPECT_TRUE(child.thrown.ends_with(": файл слишком велик")) << child.thrown;
    EXPECT_EQ(child.caption, "Вывести все ходы в файл");
    EXPECT_TRUE(child.enabled);
    EXPECT_FALSE(child.button1Touched);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{A1Report});

    WriteAllMoves(window); // here, without the limit
    EXPECT_EQ(window.button1Caption, "Ходы выведены в файл knight5a1pr_all");
    EXPECT_EQ(fs::file_size(A1File), ExpectedSize());
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{A1Report, A1File}));
#endif
}

TEST_F(AllMovesExport, ARunAfterAnExportEnablesButton1Again) {
    Run("a5");
    WriteAllMoves(window);
    ASSERT_FALSE(window.button1Enabled);

    Run("a5");
    EXPECT_TRUE(window.button1Visible);
    ExpectButton1LeftForExport();
    const ExportOutcome outcome = WriteAllMoves(window); // the first export's file is still there
    EXPECT_EQ(outcome.result, AllMovesOutcome::AlreadyExists);
    EXPECT_EQ(outcome.fileName, "knight5a5pr_all");
    EXPECT_EQ(window.button1Caption, "Файл knight5a5pr_all уже существует");
    EXPECT_FALSE(window.button1Enabled);
}

struct RefusedText {
    const char* name;
    const char* text;
    friend void PrintTo(const RefusedText& t, std::ostream* os) { *os << t.name; }
};

class NotASquareIsRefused : public AllMovesExport,
                            public ::testing::WithParamInterface<RefusedText> {};

TEST_P(NotASquareIsRefused, BeforeTheFileSystemIsTouched) {
    Run("a1");
    // A directory the text could reach through, were it let into the file name. Windows drops
    // the trailing dots of a name: there it is "knight5", which "knight5../x" reaches as well.
    fs::create_directory("knight5..");
    const std::vector<std::string> made = dir.Entries();
    ASSERT_EQ(made.size(), 2u);
    window.edit1 = GetParam().text;

    EXPECT_THROW(WriteAllMoves(window), StartSquareError);
    ExpectButton1LeftForExport();
    EXPECT_EQ(dir.Entries(), made);
    EXPECT_TRUE(fs::is_empty("knight5.."));
}

INSTANTIATE_TEST_SUITE_P(AnyOtherText, NotASquareIsRefused,
                         ::testing::Values(RefusedText{"PathThroughParent", "../x"},
                                           RefusedText{"TrailingSpace", "a1 "},
                                           RefusedText{"Empty", ""}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AllMovesExport, WithTheDirectoryGoneTheErrorNamesTheExportsFile) {
    if (!testing::CurrentDirectoryCanBeRemoved)
        GTEST_SKIP() << testing::CurrentDirectoryStays;
    Run("a1");
    fs::remove_all(dir.Path()); // stops root as well as anyone else
    try {
        WriteAllMoves(window);
        FAIL() << "the export should end with an I/O error";
    } catch (const IoError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Не удалось создать файл knight5a1pr_all: текущий каталог удалён");
    }
    ExpectButton1LeftForExport();
}

#ifndef _WIN32
// Runs the export in a child that is killed once its file passes `limit` bytes, as a crash or
// a kill would stop it part-way. Returns the signal that ended the child, or 0.
int ExportKilledPartWay(ExportWindow& window, rlim_t limit) {
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The kernel signals the write that crosses the limit; SIGKILL then ends the child with
        // no chance to tidy up, and no core file.
        std::signal(SIGXFSZ, [](int) { raise(SIGKILL); });
        const rlimit lim{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &lim) == 0) {
            try {
                WriteAllMoves(window);
            } catch (...) {
            }
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}
#endif

TEST_F(AllMovesExport, RemovesTheTemporaryFilesOfKilledExportsAndNothingElse) {
    Run("a1");
    const std::string prefix = std::string(".") + A1File + ".";
    // Without fork(), what a killed export leaves is staged below by a file nobody holds: a
    // process that ends lets go of its locks on Windows too.
#ifndef _WIN32
    ASSERT_EQ(ExportKilledPartWay(window, 1 << 20), SIGKILL);
    std::vector<std::string> leftovers;
    for (const auto& name : dir.Entries())
        if (name.starts_with(prefix))
            leftovers.push_back(name);
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(fs::file_size(leftovers[0]), 1u << 20);
#endif
    // A file of the pattern that no one holds, as a program without locks would leave it.
    MakeFile(prefix + "Old123");

    // Another export of the same file, still writing: held, as this process can stage it.
    OutputFile writing = OutputFile::CreateUnique(prefix);
    writing.Write(EarlierExport);
    // Near the pattern but outside it, or of another kind: none is ever removed.
    std::vector<std::string> kept = {writing.Name(), "victim"};
    for (const std::string name : {"Short", "TooLong", "bad-ch"})
        kept.push_back(prefix + name);
    // Windows drops a name's trailing dot, which would make this the bare ".knight5a1pr_all".
    if (testing::TrailingDotsKept)
        kept.push_back(prefix);
    kept.insert(kept.end(), {".knight5a2pr_all.Other2", "knight5a1pr_all.NoDot1",
                             ".knight5a1pr_all", ".knight5a1pr_allXabcdef"});
    for (std::size_t i = 2; i < kept.size(); ++i)
        MakeFile(kept[i]);
    MakeFile("victim");
    kept.push_back(prefix + "Dir000");
    fs::create_directory(prefix + "Dir000");
    if (!testing::CannotMake(fs::file_type::symlink)) {
        kept.push_back(prefix + "Link00");
        fs::create_symlink("victim", prefix + "Link00");
    }
    if (!testing::CannotMake(fs::file_type::fifo)) {
        kept.push_back(prefix + "Fifo00");
        testing::MakeFifo(prefix + "Fifo00");
    }

    WriteAllMoves(window);
    EXPECT_EQ(window.button1Caption, "Ходы выведены в файл knight5a1pr_all");
    EXPECT_EQ(fs::file_size(A1File), ExpectedSize());
    for (const auto& name : kept)
        if (fs::is_regular_file(fs::symlink_status(name)))
            ExpectFileAsMade(name);
    kept.insert(kept.end(), {A1Report, A1File});
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(dir.Entries(), kept);
    writing.Close();
}

} // namespace
} // namespace knight
