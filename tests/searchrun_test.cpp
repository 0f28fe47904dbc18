// A whole run through a recording window: the results list, the after-run state, the reset, and
// the refusal of texts that are not a start square.
#include "engine/runstate.h"
#include "run/searchrun.h"
#include "support/recordingwindow.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

#include <string>

namespace knight {
namespace {

using testing::RecordingWindow;
using testing::ScopedWorkDir;

// Checks what a reset clears. button2Caption is not looked at here because a reset leaves it
// alone. The check proves something only if FillDisplays ran on the window first.
void ExpectDisplaysEmpty(const RecordingWindow& w) {
    for (const auto& g : w.grid)
        for (const auto& col : g)
            for (const auto& cell : col)
                EXPECT_EQ(cell, "");
    EXPECT_TRUE(w.memo2.empty());
    for (const auto& b : w.box)
        EXPECT_EQ(b, "");
    EXPECT_FALSE(w.timer[0]);
    EXPECT_FALSE(w.timer[1]);
    EXPECT_EQ(w.button1Caption, "");
    EXPECT_FALSE(w.button1Visible);
}

// The second timer, both buttons and the zeroed counters are the same after every run; only
// timer[0] depends on the outcome. Pass browsing as true when the run found tours and false when
// it found none.
void ExpectAfterRunState(const RecordingWindow& w, bool browsing) {
    EXPECT_EQ(w.button1Caption, "Вывести все ходы в файл");
    EXPECT_TRUE(w.button1Visible);
    EXPECT_TRUE(w.button1Enabled);
    EXPECT_EQ(w.timer[0], browsing);
    EXPECT_TRUE(w.timer[1]);
    EXPECT_EQ(w.button2Caption, "Стоп");
    EXPECT_EQ(State.ShownSolution, 0);
    EXPECT_EQ(State.ReplayStep, 0);
}

TEST(SearchRun, FromA5ListsEveryTourThenTheSummary) {
    ScopedWorkDir dir;
    RecordingWindow w("a5");
    w.FillDisplays();
    w.button1Enabled = false; // as an export leaves it; the run enables it again
    // Differs from the "Стоп" expected afterwards, so the final check proves that the run sets the
    // caption itself.
    w.button2Caption = "Пуск";
    RunSearch(w);

    // One line per tour plus three summary lines. This is an ASSERT because the indexes below
    // reach 306 and would run past the end of a shorter list.
    ASSERT_EQ(w.memo2.size(), 304u + 3u);
    EXPECT_EQ(w.memo2[0], "a5  c4  e5  d3  e1  c2  d4  e2  c1  a2  b4  d5  e3  d1  b2  a4  c5  e4  "
                          "c3  b5  a3  b1  d2  b3  a1   решение   1 ");
    // Tour n sits at index n - 1. Its number is padded to two places, so 1 gets an extra space,
    // while 10 and 304 do not.
    EXPECT_TRUE(w.memo2[9].ends_with("  решение  10 "));
    EXPECT_TRUE(w.memo2[303].ends_with("  решение  304 "));
    // Compared with the live counter, so the test ties the text to State without fixing the number
    // of moves tried.
    EXPECT_EQ(w.memo2[304], "Сделано пробных ходов конём " + std::to_string(State.StepCount));
    EXPECT_EQ(w.memo2[305], "Найдено решений 304");
    EXPECT_EQ(w.memo2[306], "Результат выведен в файл knight5a5pr.htm");
    EXPECT_EQ(State.SolutionSteps[1], 57);
    ExpectAfterRunState(w, true);
    for (const auto& g : w.grid) // the browser and the replay draw later, not the run
        for (const auto& col : g)
            for (const auto& cell : col)
                EXPECT_EQ(cell, "");
}

// On a 5x5 board a tour must start on the colour that has 13 squares; a2 has the other colour,
// with 12, so no tour exists.
TEST(SearchRun, FromA2WithoutToursGivesThreeLinesAndReplayOnly) {
    ScopedWorkDir dir;
    RecordingWindow w("a2");
    RunSearch(w);
    const std::vector<std::string> expected = {
        "Сделано пробных ходов конём " + std::to_string(State.StepCount), "Решений нет",
        "Результат выведен в файл knight5a2pr.htm"};
    EXPECT_EQ(w.memo2, expected);
    EXPECT_EQ(State.SolutionCount, 0);
    ExpectAfterRunState(w, false);
}

TEST(SearchRun, ResetAfterARunClearsResultsButKeepsTheReport) {
    ScopedWorkDir dir;
    RecordingWindow w("c3");
    RunSearch(w);
    // The loop over SolutionSteps below covers entries 1 to 64 and relies on this count.
    ASSERT_EQ(State.SolutionCount, 64);
    // A run leaves both fields at 0, so values other than zero are planted to make the reset
    // visible.
    State.ShownSolution = 5;
    State.ReplayStep = 1000;
    w.FillDisplays();
    const std::string report = testing::ReadFile("knight5c3pr.htm");

    ResetAll(w);
    ExpectDisplaysEmpty(w);
    EXPECT_EQ(State.SolutionCount, 0);
    EXPECT_EQ(State.StepCount, 0);
    EXPECT_EQ(State.ShownSolution, 0);
    EXPECT_EQ(State.ReplayStep, 0);
    for (int k = 1; k <= 64; ++k)
        EXPECT_EQ(State.SolutionSteps[k], 0) << k;
    EXPECT_EQ(State.ReportFileName, "knight5c3pr.htm");
    EXPECT_EQ(testing::ReadFile("knight5c3pr.htm"), report);
    EXPECT_EQ(w.button2Caption, "Стоп"); // left alone by the reset
}

TEST(SearchRun, ARunAgainGivesTheSameResults) {
    ScopedWorkDir dir;
    RecordingWindow w("b2");
    RunSearch(w);
    // A copy, since the second run rewrites the window's own list. The summary holds the step
    // count, so a counter that did not restart would also break the match.
    const auto first = w.memo2;
    RunSearch(w);
    EXPECT_EQ(w.memo2, first);
    EXPECT_EQ(State.SolutionCount, 56);
}

struct StartText {
    const char* name;
    std::string text;
    // GoogleTest finds this by argument lookup and prints the short name instead of the raw text,
    // which may hold a NUL or 10000 characters.
    friend void PrintTo(const StartText& t, std::ostream* os) { *os << t.name; }
};

class RefusedStartText : public ::testing::TestWithParam<StartText> {};

TEST_P(RefusedStartText, IsRefusedBeforeAnythingIsWritten) {
    ScopedWorkDir dir;
    { // leave counters of an earlier run behind, so that the reset shows
        RecordingWindow earlier("a5");
        RunSearch(earlier);
        std::filesystem::remove("knight5a5pr.htm");
    }
    // Directories that a path in the text could climb through, were it let into a file name.
    std::filesystem::create_directory("knight5a1");
    // With "../a1" a name built as "knight5" plus the text would lead into this directory;
    // "a1/../x" would pass through knight5a1 and out again.
    std::filesystem::create_directory("knight5..");
    RecordingWindow w(GetParam().text);
    w.FillDisplays();
    try {
        RunSearch(w);
        // FAIL returns from the test at once, so the checks after the try block run only when the
        // text was refused.
        FAIL() << "accepted";
    } catch (const StartSquareError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("от a до e"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_LT(message.size(), 300u); // a huge paste is not echoed whole
    }
    // An exact match, so a report file left under any name fails it.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"knight5..", "knight5a1"}));
    EXPECT_TRUE(std::filesystem::is_empty("knight5a1"));
    EXPECT_TRUE(std::filesystem::is_empty("knight5.."));
    ExpectDisplaysEmpty(w);
    EXPECT_EQ(State.StepCount, 0);
    EXPECT_EQ(State.SolutionCount, 0);
    EXPECT_EQ(State.ShownSolution, 0);
    EXPECT_EQ(State.ReplayStep, 0);
}

// "a1\0" needs its explicit length 3, or the string would end at the NUL and become the valid
// "a1". The Cyrillic literal is split because a hex escape would otherwise swallow the digit 1.
INSTANTIATE_TEST_SUITE_P(
    NotASquare, RefusedStartText,
    ::testing::Values(StartText{"Empty", ""}, StartText{"LetterOnly", "a"},
                      StartText{"RowZero", "a0"}, StartText{"RowSix", "a6"},
                      StartText{"ColumnF", "f1"}, StartText{"CapitalLetter", "A1"},
                      StartText{"DigitFirst", "2a"}, StartText{"TwoDigits", "21"},
                      StartText{"TrailingSpace", "a1 "}, StartText{"LeadingSpace", " a1"},
                      StartText{"PathUp", "a1/../x"}, StartText{"ParentDir", "../a1"},
                      StartText{"NewLine", "a1\n"},
                      StartText{"EmbeddedNul", std::string("a1\0", 3)},
                      StartText{"CyrillicA", "\xD0\xB0"
                                             "1"},
                      StartText{"HugePaste", std::string(10000, 'a')}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SearchRun, ParseStartSquareAcceptsExactlyTheTwentyFiveSquares) {
    int accepted = 0;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            // There is no terminating NUL, so the length 2 is passed along with the pointer. All
            // 65536 byte pairs are tried.
            const char text[2] = {static_cast<char>(a), static_cast<char>(b)};
            if (const auto sq = ParseStartSquare({text, 2})) {
                ++accepted;
                // Columns and rows count from 1: 'c' and '4' give col 3 and row 4.
                EXPECT_EQ(sq->col, a - 'a' + 1);
                EXPECT_EQ(sq->row, b - '0');
            }
        }
    // Catches both a missing square and an extra one: f1 read as column 6 would pass the two
    // checks above but raise the count.
    EXPECT_EQ(accepted, 25);
}

} // namespace
} // namespace knight
