// The HTML report, byte for byte, and what happens when its file goes missing or cannot be made.
#include "engine/runstate.h"
#include "run/searchrun.h"
#include "support/pathcount.h"
#include "support/platform.h"
#include "support/recordingwindow.h"
#include "support/workdir.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include "support/child.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace knight {
namespace {

namespace fs = std::filesystem;
using testing::MakeFifo;
using testing::ReadFile;
using testing::RecordingWindow;
using testing::ScopedWorkDir;
using testing::SplitCrLf;

// These eleven lines open the expected report whether or not tours are found, so the tests below
// use 11 as the index of the first line after them.
const std::vector<std::string> Header = {
    "<html>",
    "<head>",
    "<title>",
    "The course of knight on chess board",
    "</title>",
    " <META http-equiv=Content-Type content=\"text/html; charset= UTF-8\">",
    "</head>",
    "<body>",
    "The course of knight on chess board.<br> ",
    "The chess board have size 5x5 , 25 fields <br>",
    "The knight occupy every fields only one times. <br>",
};

// Runs a whole search from `square` and returns its report split at CR LF. The file name is
// relative, so the caller must have a ScopedWorkDir alive. `malformed` starts as true, so the
// check passes only if SplitCrLf itself clears it. A bad line ending is recorded as a failure, but
// the lines are still returned for the caller to compare.
std::vector<std::string> RunAndReadReport(const std::string& square) {
    RecordingWindow window(square);
    RunSearch(window);
    bool malformed = true;
    auto lines = SplitCrLf(ReadFile("knight5" + square + "pr.htm"), &malformed);
    EXPECT_FALSE(malformed) << "every line must end in CR LF";
    return lines;
}

void ExpectFooter(const std::string& line) {
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test. The text between the prefix and the closing tag is left unchecked.
    EXPECT_EQ(line.rfind("<a href=\"https://", 0), 0u) << line;
    EXPECT_TRUE(line.ends_with("<br>")) << line;
}

// Rebuilds the first tour's block by hand and compares it whole, then samples later blocks by
// their computed positions and goes through the trailer.
TEST(HtmlReport, A5FirstTourBlockAndTrailerAreExact) {
    ScopedWorkDir dir;
    const auto lines = RunAndReadReport("a5");
    // A block takes 66 lines: 2 to open, 25 moves, 3 up to the table tag, 5 rows of 7 and 1 to
    // close. Each tour also has one line in the trailer's list, hence 67. The fixed 21 are 11 of
    // header, 2 before the list and 8 after it. For 304 tours that makes 20389 lines.
    ASSERT_EQ(lines.size(), 21u + 67u * 304u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 11), Header);

    // Tour 1 and the board it gives, rows 5 down to 1, columns a to e.
    const char* tour[25] = {"a5", "c4", "e5", "d3", "e1", "c2", "d4", "e2", "c1",
                            "a2", "b4", "d5", "e3", "d1", "b2", "a4", "c5", "e4",
                            "c3", "b5", "a3", "b1", "d2", "b3", "a1"};
    const int board[5][5] = {{1, 20, 17, 12, 3},
                             {16, 11, 2, 7, 18},
                             {21, 24, 19, 4, 13},
                             {10, 15, 6, 23, 8},
                             {25, 22, 9, 14, 5}};
    std::vector<std::string> block = {"<pre>", "Solution  1"};
    for (int m = 1; m <= 25; ++m) {
        // Squares are numbered up the columns from a1 = 1, so a5 is 5 * 0 + 5 = 5 and c4 is 5 * 2
        // + 4 = 14. The second move's line is therefore " 2  c4  14 ", trailing space included.
        const int number = 5 * (tour[m - 1][0] - 'a') + (tour[m - 1][1] - '0');
        char line[32];
        std::snprintf(line, sizeof line, "%2d  %s  %2d ", m, tour[m - 1], number);
        block.emplace_back(line);
    }
    block.insert(block.end(), {"The number of steps  = 57", "</pre>",
                               "<table  cellspacing=\"1\"  border=\"2\" bordercolor=\"#0000FF\" "
                               "bgcolor=\"#0000FF\">"});
    for (int r = 0; r < 5; ++r) {
        block.emplace_back("<tr>");
        // Row 0 is the board's row 5, so a5, the first move, lands in board[0][0]. The corners
        // have an even r + c and take the first colour.
        for (int c = 0; c < 5; ++c)
            block.push_back(std::string("<td height=\"40\" width=\"40\" bgcolor=\"") +
                            ((r + c) % 2 == 0 ? "#FFFF00" : "#FF7F00") + "\"><center> " +
                            std::to_string(board[r][c]) + " </center></td>");
        block.emplace_back("</tr>");
    }
    block.emplace_back("</table><br><br>");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 11, lines.begin() + 11 + 66), block);
    // Index 1 within a block is its "Solution" line. Finding numbers 2 and 10 at multiples of 66
    // shows that the blocks keep their length when the number grows to two digits.
    EXPECT_EQ(lines[11 + 66 + 1], "Solution  2");
    EXPECT_EQ(lines[11 + 66 * 9 + 1], "Solution  10");

    // The trailer starts after the header and all 304 blocks, at index 11 + 20064 = 20075. Its
    // last line, t + 313 = 20388, is also the last line of the report.
    const std::size_t t = 11 + 66 * 304; // first trailer line
    EXPECT_EQ(lines[t], "<pre>");
    EXPECT_EQ(lines[t + 1], "<font face=\"Fixedsys\">");
    EXPECT_EQ(lines[t + 2],
              "  1  a5 c4 e5 d3 e1 c2 d4 e2 c1 a2 b4 d5 e3 d1 b2 a4 c5 e4 c3 b5 a3 b1 d2 b3 a1 ");
    EXPECT_EQ(lines[t + 2 + 9].substr(0, 7), " 10  a5");
    EXPECT_EQ(lines[t + 2 + 303].substr(0, 7), "304  a5");
    // The number is padded to three places, so each line has 3 + 2 + 25 * 3 = 80 characters, be it
    // tour 1 or tour 304.
    for (std::size_t k = 0; k < 304; ++k)
        EXPECT_EQ(lines[t + 2 + k].size(), 80u) << k;
    EXPECT_EQ(lines[t + 306], "</font>");
    EXPECT_EQ(lines[t + 307], "<pre>");
    EXPECT_EQ(lines[t + 308], "The first field :   a5 <br>");
    EXPECT_EQ(lines[t + 309], "The number of solutions =  304");
    // State still holds the counts of the run that just ended, so this must be read before another
    // run starts.
    EXPECT_EQ(lines[t + 310], "The number of steps = " + std::to_string(State.StepCount) + " <br>");
    ExpectFooter(lines[t + 311]);
    EXPECT_EQ(lines[t + 312], "</body>");
    EXPECT_EQ(lines[t + 313], "</html>");
}

// A tour of 25 squares alternates colours and so must start on the colour that has 13 squares,
// that of the corners. a2 has the other colour, so the search runs to its end without a tour and
// the report is just the 21 fixed lines.
TEST(HtmlReport, A2ReportWithoutToursIsExact) {
    ScopedWorkDir dir;
    const auto lines = RunAndReadReport("a2");
    // Column a is 1, so a2 is (1, 2). Two steps are expected for each path counted.
    const auto steps = 2 * testing::CountPaths(1, 2).paths; // counted independently
    std::vector<std::string> expected = Header;
    expected.insert(expected.end(), {"<pre>", "<font face=\"Fixedsys\">", "</font>", "<pre>",
                                     "The first field :   a2 <br>", "There is no solution <br>",
                                     "The number of steps = " + std::to_string(steps) + " <br>"});
    ASSERT_EQ(lines.size(), 21u);
    ExpectFooter(lines[18]);
    auto withoutFooter = lines;
    // The footer is checked only by its two ends, so it is taken out before the exact comparison.
    // Its index is 18: 11 header lines and the 7 trailer lines inserted above.
    withoutFooter.erase(withoutFooter.begin() + 18);
    expected.insert(expected.end(), {"</body>", "</html>"});
    EXPECT_EQ(withoutFooter, expected);
}

TEST(HtmlReport, ASecondRunReplacesTheFile) {
    ScopedWorkDir dir;
    {
        // If the run wrote over the old text without cutting it off, a tail of stale lines would
        // remain and the line count below would be wrong.
        FILE* f = std::fopen("knight5c3pr.htm", "w"); // longer than any report
        for (int i = 0; i < 100000; ++i)
            std::fputs("stale line\r\n", f);
        std::fclose(f);
    }
    const auto first = RunAndReadReport("c3");
    // Equal reports also show that nothing counted in the first run carries over, since the number
    // of steps is part of the text.
    const auto second = RunAndReadReport("c3");
    EXPECT_EQ(first.size(), 21u + 67u * 64u);
    EXPECT_EQ(second, first);
    // The directory must hold the report alone, so a run that left a helper file behind would fail
    // here.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"knight5c3pr.htm"});
}

TEST(HtmlReport, AReportThatVanishesMidRunIsNotCreatedAgain) {
    ScopedWorkDir dir;
    RecordingWindow window("a1");
    // After the first tour, move the report away: the next append must fail, not recreate it.
    window.onMemo2Line = [](const std::string&) {
        std::filesystem::rename("knight5a1pr.htm", "moved.htm");
    };
    try {
        // Only IoError is caught, so an exception of another type leaves the test body and is
        // reported by gtest as a failure.
        RunSearch(window);
        FAIL() << "the run should end with an I/O error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.FileName(), "knight5a1pr.htm");
        EXPECT_NE(std::string(e.what()).find("knight5a1pr.htm"), std::string::npos);
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"moved.htm"});
    // The moved file has the header and one whole block, 77 lines. The block must thus be written
    // before its line appears in memo2, and the error must add no trailer.
    EXPECT_EQ(SplitCrLf(ReadFile("moved.htm")).size(), 11u + 66u); // what was written stays
    // The second tour is already counted when its append fails, but its memo2 line has not been
    // shown. That is why the count is 2 while memo2 has 1 line.
    EXPECT_EQ(State.SolutionCount, 2);                             // the run stopped there
    EXPECT_EQ(window.memo2.size(), 1u);
    // A run that ends by an exception must still leave both timers off and the button hidden.
    EXPECT_FALSE(window.timer[0]);
    EXPECT_FALSE(window.timer[1]);
    EXPECT_FALSE(window.button1Visible);
}

TEST(HtmlReport, AReportThatCannotBeCreatedEndsTheRunBeforeAnythingElse) {
    // As root no permission bit stops a write, so take away the directory itself, or put a
    // directory where the report should go.
    for (const bool removeDir : {true, false}) {
        SCOPED_TRACE(removeDir ? "working directory removed" : "a directory named like the report");
        if (removeDir && !testing::CurrentDirectoryCanBeRemoved)
            continue;
        // Made inside the loop, so that each case starts from a fresh directory and the removed
        // one does not affect the next.
        ScopedWorkDir dir;
        if (removeDir)
            std::filesystem::remove(dir.Path());
        else
            std::filesystem::create_directory("knight5b2pr.htm");
        RecordingWindow window("b2");
        // Unless the displays hold something beforehand, the check for an empty memo2 would pass
        // even if the run cleared nothing.
        window.FillDisplays();
        EXPECT_THROW(RunSearch(window), IoError);
        EXPECT_EQ(State.StepCount, 0);
        EXPECT_TRUE(window.memo2.empty());
        EXPECT_FALSE(window.button1Visible);
        EXPECT_FALSE(window.timer[1]);
    }
}

constexpr char B2Report[] = "knight5b2pr.htm";
// 56 tours from b2 give 21 + 67 * 56 = 3773 lines, by the same count as for a5.
constexpr std::size_t B2Lines = 21 + 67 * 56;
// The opening of the message when the report cannot be created; the reason follows the colon. A
// failed append in mid-run has a different opening, so the tests can tell at which point a run was
// stopped.
constexpr char B2Refused[] = "Не удалось создать файл knight5b2pr.htm: ";

// The message of the error that ended the run, or "" when it finished.
std::string RunOutcome(RecordingWindow& window) {
    try {
        RunSearch(window);
        return "";
    } catch (const IoError& e) {
        // The text is copied into the returned string before the exception object goes away.
        // Exceptions of other types pass through to the test.
        return e.what();
    }
}

// A run blocked in open() on a named pipe would hang the test for good; SIGALRM's default
// action ends the test program instead, which ctest reports as a failure.
class Deadline {
public:
    explicit Deadline(unsigned seconds) { SetAlarm(seconds); }
    // Cancels the alarm as soon as the scope is left, also by an exception, so that it cannot go
    // off in a later test. A process has just one alarm, so nested Deadlines would cancel each
    // other.
    ~Deadline() { SetAlarm(0); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    static void SetAlarm(unsigned seconds) {
#ifndef _WIN32
        alarm(seconds);
#else
        (void)seconds; // no named pipe stands in a directory there, so nothing can keep open()
#endif
    }
};

// Whether another opening of `name` could take its lock now, as another window's run would.
bool LockIsFree(const char* name) {
    // The hold that may be returned is a temporary, destroyed at the end of this statement, so
    // asking does not keep the lock. The answer is true only for this moment.
    return OutputFile::TakeLockOf(name).has_value();
}

// One row of the suite below: what stands under the report's name before the run and how the run
// must answer. `name` becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct EntryAtTheName {
    const char* name;
    fs::file_type type;
    const char* target;    // where a symlink points
    bool readPipe;         // someone has the named pipe open for reading
    const char* reason;    // how the error ends, or nullptr when the report replaces the entry
    bool hardLink = false; // a regular file that is also elsewhere/outside.htm
    // gtest prints a failing parameter through this; without it, it would dump the struct's bytes,
    // pointers included.
    friend void PrintTo(const EntryAtTheName& e, std::ostream* os) { *os << e.name; }
};

class AnEntryAtTheReportsName : public ::testing::TestWithParam<EntryAtTheName> {};

// Puts the entry in place, runs the search, then checks the outcome, the entry itself and
// everything around it. A refusal must leave the entry as it was, and in no row may the run reach
// the file in elsewhere.
TEST_P(AnEntryAtTheReportsName, IsReplacedOnlyWhenARegularFile) {
    const EntryAtTheName& entry = GetParam();
    if (const char* why = testing::CannotMake(entry.type))
        GTEST_SKIP() << why;
    ScopedWorkDir dir;
    constexpr char Outside[] = "outside\r\n";
    fs::create_directory("elsewhere");
    std::ofstream("elsewhere/outside.htm", std::ios::binary) << Outside;
#ifndef _WIN32
    int reader = -1;
#endif
    switch (entry.type) {
    case fs::file_type::symlink:
        fs::create_symlink(entry.target, B2Report);
        break;
    case fs::file_type::fifo:
#ifndef _WIN32
        ASSERT_EQ(mkfifo(B2Report, 0666), 0);
        if (entry.readPipe) {
            // O_NONBLOCK lets the reading end open at once though no writer exists. With a reader
            // present, a writer's open() would succeed instead of blocking, so this row catches a
            // report poured into the pipe, where the row without a reader would run into the
            // deadline.
            reader = open(B2Report, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(reader, 0);
        }
#endif
        break;
    case fs::file_type::directory:
        fs::create_directory(B2Report);
        break;
    default:
        if (entry.hardLink) {
            // Both names now lead to one file. Emptying it in place would also empty outside.htm,
            // so the run has to put a new file under the report's name.
            fs::create_hard_link("elsewhere/outside.htm", B2Report);
        } else {
            // The stream closes at the end of this branch, so the old text is on disk before the
            // run starts.
            std::ofstream stale(B2Report, std::ios::binary);
            for (int i = 0; i < 10000; ++i)
                stale << "stale line\r\n";
        }
    }
    // Taken after the entry is made, so the comparison at the end shows any name the run added or
    // removed, also when the report replaces a regular file.
    const auto before = dir.Entries();

    RecordingWindow window("b2");
    std::string error;
    {
        const Deadline deadline(60);
        error = RunOutcome(window);
    }
    if (entry.reason == nullptr) {
        EXPECT_EQ(error, "");
        EXPECT_EQ(SplitCrLf(ReadFile(B2Report)).size(), B2Lines);
    } else {
        EXPECT_EQ(error, B2Refused + std::string(entry.reason));
        EXPECT_EQ(State.StepCount, 0); // refused before the search began
        EXPECT_TRUE(window.memo2.empty());
    }
    // symlink_status looks at the link itself; status would follow it and report the type of its
    // target.
    EXPECT_EQ(fs::symlink_status(B2Report).type(), entry.type);
    if (entry.target != nullptr) {
        EXPECT_EQ(fs::read_symlink(B2Report), entry.target);
    }
    EXPECT_EQ(dir.Entries(), before);
    EXPECT_EQ(ReadFile("elsewhere/outside.htm"), Outside);
    // Catches a file created through the dangling link: missing.htm would be a second entry here.
    EXPECT_EQ(std::distance(fs::directory_iterator("elsewhere"), fs::directory_iterator()), 1);
#ifndef _WIN32
    if (reader >= 0) {
        char c;
        // An empty pipe gives 0 when no writer has it open and -1 when one does, so both count as
        // nothing written. A result of 1 means that data arrived.
        EXPECT_LE(read(reader, &c, 1), 0) << "something was written into the pipe";
        close(reader);
    }
#endif
}

constexpr char ASymlink[] = "это символическая ссылка, а не обычный файл";
constexpr char ANamedPipe[] = "это именованный канал, а не обычный файл";

INSTANTIATE_TEST_SUITE_P(
    AnyKind, AnEntryAtTheReportsName,
    ::testing::Values(
        EntryAtTheName{"SymlinkToAFileOutside", fs::file_type::symlink, "elsewhere/outside.htm",
                       false, ASymlink},
        EntryAtTheName{"DanglingSymlink", fs::file_type::symlink, "elsewhere/missing.htm", false,
                       ASymlink},
        EntryAtTheName{"NamedPipe", fs::file_type::fifo, nullptr, false, ANamedPipe},
        EntryAtTheName{"NamedPipeWithAReader", fs::file_type::fifo, nullptr, true, ANamedPipe},
        EntryAtTheName{"Directory", fs::file_type::directory, nullptr, false,
                       "это каталог, а не обычный файл"},
        EntryAtTheName{"RegularFile", fs::file_type::regular, nullptr, false, nullptr},
        // The file outside was emptied and overwritten with the report.
        EntryAtTheName{"HardLinkToAFileOutside", fs::file_type::regular, nullptr, false, nullptr,
                       true}),
    [](const auto& row) { return std::string(row.param.name); });

// One thing to put under the report's name in mid-run. `make` is a plain function pointer, so the
// lambdas in the rows cannot capture. `type` serves both to skip what the platform cannot make and
// to check that the entry is still there afterwards.
struct Substitute {
    const char* name;
    void (*make)();
    fs::file_type type;
    const char* reason;
    friend void PrintTo(const Substitute& s, std::ostream* os) { *os << s.name; }
};

constexpr char SomeoneElses[] = "someone else's report\r\n";

class AnEntryPutUnderTheReportsNameMidRun : public ::testing::TestWithParam<Substitute> {};

// The report is moved away after the first tour and something else put under its name: the
// next tour's block goes neither there nor anywhere else.
TEST_P(AnEntryPutUnderTheReportsNameMidRun, EndsTheRunAndIsLeftAlone) {
    if (const char* why = testing::CannotMake(GetParam().type))
        GTEST_SKIP() << why;
    ScopedWorkDir dir;
    RecordingWindow window("b2");
    window.onMemo2Line = [](const std::string&) {
        // The hook is called for each memo2 line, but the swap must happen once. The presence of
        // moved.htm marks it as done; a second rename would move the substitute over the report.
        if (fs::exists(fs::symlink_status("moved.htm")))
            return;
        fs::rename(B2Report, "moved.htm");
        GetParam().make();
    };
    std::string error;
    {
        const Deadline deadline(60);
        error = RunOutcome(window);
    }
    // This is the message for a failed append, not for a failed creation: the report was made
    // normally and the run fails on coming back to it by name.
    EXPECT_EQ(error, "Не удалось открыть для дописывания файл knight5b2pr.htm: " +
                         std::string(GetParam().reason));
    EXPECT_EQ(State.SolutionCount, 2);
    EXPECT_EQ(fs::symlink_status(B2Report).type(), GetParam().type);
    // Only a regular file is read back. Reading the pipe could block, and the link would lead to
    // the moved report, which is checked next.
    if (GetParam().type == fs::file_type::regular) {
        EXPECT_EQ(ReadFile(B2Report), SomeoneElses);
    }
    // In the symlink row the link leads to the run's own report, so a block appended through it
    // would show up here as 66 more lines.
    EXPECT_EQ(SplitCrLf(ReadFile("moved.htm")).size(), 11u + 66u);
    // The lock belongs to the file and not to its name, so it is looked for under the new name.
    EXPECT_TRUE(LockIsFree("moved.htm")) << "a run ended by an error keeps its report locked";
}

// A regular file has the right type and is still refused, because it is not the file this run
// created.
INSTANTIATE_TEST_SUITE_P(
    AnyKind, AnEntryPutUnderTheReportsNameMidRun,
    ::testing::Values(
        Substitute{"RegularFile", [] { std::ofstream(B2Report, std::ios::binary) << SomeoneElses; },
                   fs::file_type::regular, "файл заменён другим, пока шёл поиск"},
        Substitute{"SymlinkToTheReport", [] { fs::create_symlink("moved.htm", B2Report); },
                   fs::file_type::symlink, ASymlink},
        Substitute{"NamedPipe", [] { MakeFifo(B2Report); }, fs::file_type::fifo, ANamedPipe}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ReportLock, IsHeldWhileTheSearchRunsAndRefusesASecondWriter) {
    ScopedWorkDir dir;
    RecordingWindow window("b2");
    int heldAtTours = 0;
    window.onMemo2Line = [&](const std::string& line) {
        // Only lines that announce a tour are counted, so that other text in memo2 cannot alter
        // the total. At 56 tours the lock was held at every one.
        if (line.find("решение") != std::string::npos && !LockIsFree(B2Report))
            ++heldAtTours;
    };
    RunSearch(window);
    EXPECT_EQ(heldAtTours, 56);
    EXPECT_TRUE(LockIsFree(B2Report));
    window.onMemo2Line = nullptr;

    // Another window's run as this process can stage it: another opening of the file holding
    // the lock.
    const std::string finished = ReadFile(B2Report);
    // The lock is held by this separate opening until reset(), so the next run meets it just as it
    // would meet another program's.
    std::optional<OutputFile::LockHold> other = OutputFile::TakeLockOf(B2Report);
    ASSERT_TRUE(other.has_value());
    window.FillDisplays();
    EXPECT_EQ(RunOutcome(window),
              B2Refused + std::string("в него сейчас пишет другая копия программы"));
    // Holds only if the lock is tried before the old report is emptied. EXPECT_TRUE keeps a
    // failure from printing two whole reports.
    EXPECT_TRUE(ReadFile(B2Report) == finished) << "the refused run changed the report";
    EXPECT_EQ(State.StepCount, 0);
    EXPECT_TRUE(window.memo2.empty());
    EXPECT_FALSE(window.button1Visible);

    // With the lock released, the same window can run again and must produce the same bytes, so
    // the refusal leaves nothing behind.
    other.reset();
    EXPECT_EQ(RunOutcome(window), "");
    EXPECT_TRUE(ReadFile(B2Report) == finished);
}

#ifndef _WIN32
// Runs `work` in another process, as a second copy of the program is, and returns what it
// reported.
std::string InChild(const std::function<std::string()>& work) {
    // gtest failures recorded in a child do not reach this process, so the child's results come
    // back as text and are checked here.
    return testing::OutputOfChild(work).value_or("the child did not report");
}

// What a run from `square` gave: its error, or how many lines its report has.
std::string RunAndTell(const std::string& square) {
    RecordingWindow window(square);
    const std::string error = RunOutcome(window);
    if (!error.empty())
        return error;
    return std::to_string(SplitCrLf(ReadFile("knight5" + square + "pr.htm")).size()) + " lines";
}

#endif

TEST(ReportLock, AnotherProcessIsRefusedOnlyTheReportBeingWritten) {
#ifdef _WIN32
    GTEST_SKIP() << testing::NoFork;
#else
    ScopedWorkDir dir;
    RecordingWindow window("b2");
    bool asked = false;
    std::vector<std::string> rivals;
    window.onMemo2Line = [&](const std::string&) {
        // The rivals run once, during the first tour's line, while the outer run is still in the
        // middle of its search and holds its lock.
        if (std::exchange(asked, true))
            return;
        // Once the first tour is written: the same report, a report of another square beside
        // it, and the same report in another directory.
        rivals = SplitCrLf(InChild([] {
            std::string out = RunAndTell("b2") + "\r\n" + RunAndTell("c3") + "\r\n";
            // Changes the working directory of the child alone; the outer run goes on writing in
            // its own. The same file name here means a different file, so its lock is free.
            const ScopedWorkDir elsewhere;
            return out + RunAndTell("b2") + "\r\n";
        }));
    };
    RunSearch(window);
    EXPECT_EQ(rivals,
              (std::vector<std::string>{
                  B2Refused + std::string("в него сейчас пишет другая копия программы"),
                  std::to_string(21 + 67 * 64) + " lines", std::to_string(B2Lines) + " lines"}));

    // The report written beside the refused rival is the one a run alone writes.
    const std::string withRivals = ReadFile(B2Report);
    window.onMemo2Line = nullptr;
    // Repeats the run with no rivals for comparison. This also shows that the lock was released
    // when the first run ended.
    RunSearch(window);
    EXPECT_TRUE(ReadFile(B2Report) == withRivals) << "the rivals' runs changed the report";
    // The c3 report was left by the child, which worked in this directory until it made its own.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"knight5b2pr.htm", "knight5c3pr.htm"}));
#endif
}

} // namespace
} // namespace knight
