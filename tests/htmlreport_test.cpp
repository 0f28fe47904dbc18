// The HTML report, byte for byte, and what happens when its file goes missing or cannot be made.
#include "engine/runstate.h"
#include "report/fileio.h"
#include "run/searchrun.h"
#include "support/pathcount.h"
#include "support/recordingwindow.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace knight {
namespace {

using testing::ReadFile;
using testing::RecordingWindow;
using testing::ScopedWorkDir;
using testing::SplitCrLf;

// Runs whole searches against a RecordingWindow in a scratch directory and compares the report
// they write with lines spelled out here. A report has 11 header lines, 66 lines for each tour,
// then a trailer of 10 fixed lines with one more line per tour, so n tours give 21 + 67n lines.
// The exact tests take their indices from that layout. The last two tests break the file's
// creation or a later append, and check both the IoError and the state the run leaves in the
// window and the global State.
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

// Reads the report by bare name, so the caller must already hold a ScopedWorkDir. Being non-void,
// it can use EXPECT but not ASSERT: lines come back even when a line ending is wrong.
std::vector<std::string> RunAndReadReport(const std::string& square) {
    RecordingWindow window(square);
    RunSearch(window);
    // Starts as true so that the check passes only if SplitCrLf clears it.
    bool malformed = true;
    auto lines = SplitCrLf(ReadFile("knight5" + square + "pr.htm"), &malformed);
    EXPECT_FALSE(malformed) << "every line must end in CR LF";
    return lines;
}

// Checks just the start and end of the line; rfind with position 0 is a test for a prefix.
void ExpectFooter(const std::string& line) {
    EXPECT_EQ(line.rfind("<a href=\"https://", 0), 0u) << line;
    EXPECT_TRUE(line.ends_with("<br>")) << line;
}

TEST(HtmlReport, A5FirstTourBlockAndTrailerAreExact) {
    ScopedWorkDir dir;
    const auto lines = RunAndReadReport("a5");
    // Must be an ASSERT, since the indices below would run past the end of a shorter report.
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
        // Numbers the squares column by column from a1 = 1 to e5 = 25. For c4 it is 5 * 2 + 4 =
        // 14.
        const int number = 5 * (tour[m - 1][0] - 'a') + (tour[m - 1][1] - '0');
        char line[32];
        std::snprintf(line, sizeof line, "%2d  %s  %2d ", m, tour[m - 1], number);
        block.emplace_back(line);
    }
    // These three lines bring the block to 30: two opening lines, 25 moves and these. The table
    // adds 5 rows of 7 lines and a closing line, 66 in all.
    block.insert(block.end(), {"The number of steps  = 57", "</pre>",
                               "<table  cellspacing=\"1\"  border=\"2\" bordercolor=\"#0000FF\" "
                               "bgcolor=\"#0000FF\">"});
    // Row 0 is the board's row 5. Squares with an even r + c, such as a5 at 0 + 0, take the first
    // colour, and b5 at 0 + 1 takes the second.
    for (int r = 0; r < 5; ++r) {
        block.emplace_back("<tr>");
        for (int c = 0; c < 5; ++c)
            block.push_back(std::string("<td height=\"40\" width=\"40\" bgcolor=\"") +
                            ((r + c) % 2 == 0 ? "#FFFF00" : "#FF7F00") + "\"><center> " +
                            std::to_string(board[r][c]) + " </center></td>");
        block.emplace_back("</tr>");
    }
    block.emplace_back("</table><br><br>");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 11, lines.begin() + 11 + 66), block);
    EXPECT_EQ(lines[11 + 66 + 1], "Solution  2");
    // Block 10 starts after nine blocks, at 11 + 594 = 605, and its title is the second line. The
    // two spaces stay with a two-digit number, so the number is not padded here.
    EXPECT_EQ(lines[11 + 66 * 9 + 1], "Solution  10");

    const std::size_t t = 11 + 66 * 304; // first trailer line
    EXPECT_EQ(lines[t], "<pre>");
    EXPECT_EQ(lines[t + 1], "<font face=\"Fixedsys\">");
    EXPECT_EQ(lines[t + 2],
              "  1  a5 c4 e5 d3 e1 c2 d4 e2 c1 a2 b4 d5 e3 d1 b2 a4 c5 e4 c3 b5 a3 b1 d2 b3 a1 ");
    EXPECT_EQ(lines[t + 2 + 9].substr(0, 7), " 10  a5");
    EXPECT_EQ(lines[t + 2 + 303].substr(0, 7), "304  a5");
    // A three-character number, two spaces and 25 squares of three characters each make 3 + 2 + 75
    // = 80.
    for (std::size_t k = 0; k < 304; ++k)
        EXPECT_EQ(lines[t + 2 + k].size(), 80u) << k;
    EXPECT_EQ(lines[t + 306], "</font>");
    EXPECT_EQ(lines[t + 307], "<pre>");
    EXPECT_EQ(lines[t + 308], "The first field :   a5 <br>");
    EXPECT_EQ(lines[t + 309], "The number of solutions =  304");
    EXPECT_EQ(lines[t + 310], "The number of steps = " + std::to_string(State.StepCount) + " <br>");
    ExpectFooter(lines[t + 311]);
    EXPECT_EQ(lines[t + 312], "</body>");
    EXPECT_EQ(lines[t + 313], "</html>");
}

TEST(HtmlReport, A2ReportWithoutToursIsExact) {
    ScopedWorkDir dir;
    const auto lines = RunAndReadReport("a2");
    // CountPaths takes column and row, so 1, 2 is a2.
    const auto steps = 2 * testing::CountPaths(1, 2).paths; // counted independently
    std::vector<std::string> expected = Header;
    expected.insert(expected.end(), {"<pre>", "<font face=\"Fixedsys\">", "</font>", "<pre>",
                                     "The first field :   a2 <br>", "There is no solution <br>",
                                     "The number of steps = " + std::to_string(steps) + " <br>"});
    ASSERT_EQ(lines.size(), 21u);
    ExpectFooter(lines[18]);
    // The footer is checked loosely, so it is taken out of a copy and the other 20 lines are
    // compared exactly.
    auto withoutFooter = lines;
    withoutFooter.erase(withoutFooter.begin() + 18);
    expected.insert(expected.end(), {"</body>", "</html>"});
    EXPECT_EQ(withoutFooter, expected);
}

TEST(HtmlReport, ASecondRunReplacesTheFile) {
    ScopedWorkDir dir;
    {
        // If the run wrote over this file without truncating it, stale lines would remain after
        // the report and the size check would fail.
        FILE* f = std::fopen("knight5c3pr.htm", "w"); // longer than any report
        for (int i = 0; i < 100000; ++i)
            std::fputs("stale line\r\n", f);
        std::fclose(f);
    }
    const auto first = RunAndReadReport("c3");
    const auto second = RunAndReadReport("c3");
    EXPECT_EQ(first.size(), 21u + 67u * 64u);
    // Equal reports also show that nothing left in State by the first run leaks into the second.
    EXPECT_EQ(second, first);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"knight5c3pr.htm"});
}

TEST(HtmlReport, AReportThatVanishesMidRunIsNotCreatedAgain) {
    ScopedWorkDir dir;
    RecordingWindow window("a1");
    // After the first tour, move the report away: the next append must fail, not recreate it.
    window.onMemo2Line = [](const std::string&) {
        // Needs to happen just once: a second call would throw, as the source is gone by then.
        std::filesystem::rename("knight5a1pr.htm", "moved.htm");
    };
    try {
        RunSearch(window);
        // Reached only if RunSearch returns without throwing.
        FAIL() << "the run should end with an I/O error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.FileName(), "knight5a1pr.htm");
        EXPECT_NE(std::string(e.what()).find("knight5a1pr.htm"), std::string::npos);
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"moved.htm"});
    // The header and one block: the first tour was already in the file when its line reached
    // memo2.
    EXPECT_EQ(SplitCrLf(ReadFile("moved.htm")).size(), 11u + 66u); // what was written stays
    // The second tour is counted before its append fails, while its line never reaches memo2, so
    // the count is 2 against one memo line.
    EXPECT_EQ(State.SolutionCount, 2);                             // the run stopped there
    EXPECT_EQ(window.memo2.size(), 1u);
    EXPECT_FALSE(window.timer[0]);
    EXPECT_FALSE(window.timer[1]);
    EXPECT_FALSE(window.button1Visible);
}

TEST(HtmlReport, AReportThatCannotBeCreatedEndsTheRunBeforeAnythingElse) {
    // As root no permission bit stops a write, so take away the directory itself, or put a
    // directory where the report should go.
    for (const bool removeDir : {true, false}) {
        SCOPED_TRACE(removeDir ? "working directory removed" : "a directory named like the report");
        ScopedWorkDir dir;
        // remove() deletes a directory only when it is empty, as this one is. The process stays in
        // the deleted directory, where no file can be created.
        if (removeDir)
            std::filesystem::remove(dir.Path());
        else
            std::filesystem::create_directory("knight5b2pr.htm");
        RecordingWindow window("b2");
        // Done before the run so that an empty memo2 afterwards is the run's doing.
        window.FillDisplays();
        EXPECT_THROW(RunSearch(window), IoError);
        // State is global and outlives a run, so after an earlier search this also requires the
        // count to be reset before the report is opened.
        EXPECT_EQ(State.StepCount, 0);
        EXPECT_TRUE(window.memo2.empty());
        EXPECT_FALSE(window.button1Visible);
        EXPECT_FALSE(window.timer[1]);
    }
}

} // namespace
} // namespace knight
