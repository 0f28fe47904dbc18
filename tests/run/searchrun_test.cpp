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

// Checks what a reset leaves: blank grids, list and boxes, both timers stopped, and the first
// button hidden with no caption. The second button is left out on purpose, because the reset does
// not touch its caption.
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

// Holds for a finished run whether or not it found tours; only the first timer depends on that, so
// the caller passes `browsing` as true when there are tours to show. It reads the global State, so
// call it before anything else runs or resets.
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
    // Starting from filled displays makes the empty grids at the end prove that old content was
    // cleared, not merely that nothing was drawn.
    w.FillDisplays();
    w.button1Enabled = false; // as an export leaves it; the run enables it again
    // Set to the other caption so that the "Стоп" expected after the run must have been written by
    // the run.
    w.button2Caption = "Пуск";
    RunSearch(w);

    // One line for each of the 304 tours, then three of summary. This is an ASSERT because the
    // checks below index up to 306.
    ASSERT_EQ(w.memo2.size(), 304u + 3u);
    EXPECT_EQ(w.memo2[0], "a5  c4  e5  d3  e1  c2  d4  e2  c1  a2  b4  d5  e3  d1  b2  a4  c5  e4  "
                          "c3  b5  a3  b1  d2  b3  a1   решение   1 ");
    // Tour k stands at index k - 1. Its number is padded to two places after two spaces, so 1 gets
    // three spaces before it, 10 gets two, and 304 just makes the line longer.
    EXPECT_TRUE(w.memo2[9].ends_with("  решение  10 "));
    EXPECT_TRUE(w.memo2[303].ends_with("  решение  304 "));
    EXPECT_EQ(w.memo2[304], "Сделано пробных ходов конём " + std::to_string(State.StepCount));
    EXPECT_EQ(w.memo2[305], "Найдено решений 304");
    EXPECT_EQ(w.memo2[306], "Результат выведен в файл knight5a5pr.htm");
    // SolutionSteps is indexed by the tour's number, from 1, unlike the list, which starts at 0.
    EXPECT_EQ(State.SolutionSteps[1], 57);
    ExpectAfterRunState(w, true);
    for (const auto& g : w.grid) // the browser and the replay draw later, not the run
        for (const auto& col : g)
            for (const auto& cell : col)
                EXPECT_EQ(cell, "");
}

// A knight changes square colour with each jump, so a path over all 25 squares has 13 of one
// colour and must start on it. a1 has that colour and a2 does not, so this search ends with no
// tours, yet it still names a report.
TEST(SearchRun, FromA2WithoutToursGivesThreeLinesAndReplayOnly) {
    ScopedWorkDir dir;
    RecordingWindow w("a2");
    RunSearch(w);
    // Built after the run, since the step count is taken from the State that the run has just
    // filled.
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
    ASSERT_EQ(State.SolutionCount, 64);
    // A run leaves both of these at 0, so they are given other values here; otherwise the zeros
    // checked after the reset would prove nothing.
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
    // The run found 64 tours, so these are exactly the entries it filled.
    for (int k = 1; k <= 64; ++k)
        EXPECT_EQ(State.SolutionSteps[k], 0) << k;
    EXPECT_EQ(State.ReportFileName, "knight5c3pr.htm");
    EXPECT_EQ(testing::ReadFile("knight5c3pr.htm"), report);
    EXPECT_EQ(w.button2Caption, "Стоп"); // left alone by the reset
}

// The second run must not add to the first: 56 tours again, not 112, and a list that is equal line
// for line.
TEST(SearchRun, ARunAgainGivesTheSameResults) {
    ScopedWorkDir dir;
    RecordingWindow w("b2");
    RunSearch(w);
    const auto first = w.memo2;
    RunSearch(w);
    EXPECT_EQ(w.memo2, first);
    EXPECT_EQ(State.SolutionCount, 56);
}

// The name stands in for the text in test names and failure messages, because a text may be empty,
// hold a newline or a NUL, or be 10000 characters long.
struct StartText {
    const char* name;
    std::string text;
    friend void PrintTo(const StartText& t, std::ostream* os) { *os << t.name; }
};

class RefusedStartText : public ::testing::TestWithParam<StartText> {};

// The refusal has to come after the old results are cleared but before any file is created: the
// displays and counters end up empty although an earlier run had filled them, and the folder's
// entries stay as they were.
TEST_P(RefusedStartText, IsRefusedBeforeAnythingIsWritten) {
    ScopedWorkDir dir;
    { // leave counters of an earlier run behind, so that the reset shows
        RecordingWindow earlier("a5");
        RunSearch(earlier);
        // With the earlier report gone, the two folders made below are the only entries, which the
        // count of 2 confirms.
        std::filesystem::remove("knight5a5pr.htm");
    }
    // Directories that a path in the text could climb through, were it let into a file name.
    // Windows drops the trailing dots of a name: there "knight5.." is "knight5", which a path
    // "knight5../x" reaches as well.
    std::filesystem::create_directory("knight5a1");
    std::filesystem::create_directory("knight5..");
    const std::vector<std::string> made = dir.Entries();
    ASSERT_EQ(made.size(), 2u);
    RecordingWindow w(GetParam().text);
    w.FillDisplays();
    // Caught by hand instead of with EXPECT_THROW because the message is examined too. Another
    // type of exception is not caught here and fails the test.
    try {
        RunSearch(w);
        FAIL() << "accepted";
    } catch (const StartSquareError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("от a до e"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_LT(message.size(), 300u); // a huge paste is not echoed whole
    }
    EXPECT_EQ(dir.Entries(), made);
    // The folders are checked inside as well. Put into the report's name, "../a1" would give
    // "knight5../a1pr.htm", a file within the second folder, while "a1/../x" would pass through
    // the first and land beside it.
    EXPECT_TRUE(std::filesystem::is_empty("knight5a1"));
    EXPECT_TRUE(std::filesystem::is_empty("knight5.."));
    ExpectDisplaysEmpty(w);
    EXPECT_EQ(State.StepCount, 0);
    EXPECT_EQ(State.SolutionCount, 0);
    EXPECT_EQ(State.ShownSolution, 0);
    EXPECT_EQ(State.ReplayStep, 0);
}

// The embedded NUL needs the explicit length 3: without it the string would end at the NUL and be
// the valid "a1". The Cyrillic literal is split so that the digit 1 is not read as part of the hex
// escape.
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

struct RefusalCase {
    const char* name;
    std::string text;
    std::string shown; // what the message shows between « and »
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class RefusalMessage : public ::testing::TestWithParam<RefusalCase> {};

// Builds the error directly, without a run, and compares the whole message, so a change to its
// wording must be made here too.
TEST_P(RefusalMessage, ShowsTheTextInPrintableAsciiWithCodesForTheRest) {
    EXPECT_EQ(std::string(StartSquareError(GetParam().text).what()),
              "«" + GetParam().shown +
                  "» — не начальное поле. Введите букву от a до e и цифру от 1 до 5, например a1.");
}

std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A code such as <U+0430> takes 8 of the 40 places. After 32 letters it fits exactly; after 33 it
// would reach 41, so it is dropped whole and "…" follows the 33 letters. Five codes fill the 40.
// The "…" is not counted and appears only when something was left out.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefusalMessage,
    ::testing::Values(
        RefusalCase{"Empty", "", ""},
        // Printable ASCII as typed; anything else as its code.
        RefusalCase{"PrintableAsciiAsItIs", " A1/../x~", " A1/../x~"},
        RefusalCase{"RightToLeftOverride", "\u202Ea1", "<U+202E>a1"},
        RefusalCase{"ZeroWidthSpace", "a\u200B1", "a<U+200B>1"},
        RefusalCase{"CyrillicA", std::string("\u0430") + "1", "<U+0430>1"},
        RefusalCase{"FullWidth", "\uFF41\uFF11", "<U+FF41><U+FF11>"},
        RefusalCase{"NulInTheMiddle", std::string("a") + '\0' + "1", "a<U+0000>1"},
        RefusalCase{"ControlCharacters", "a1\r\n\t\x7F", "a1<U+000D><U+000A><U+0009><U+007F>"},
        // Every '<' starts a code, so a typed one is a code too; '&' could start HTML.
        RefusalCase{"LessThanAndAmpersand", "<U+0430>&lt;", "<U+003C>U+0430><U+0026>lt;"},
        RefusalCase{"BeyondTheBasicPlane", "\U0001F600\U0010FFFF", "<U+1F600><U+10FFFF>"},
        RefusalCase{"TypedEllipsis", "a1\u2026", "a1<U+2026>"},
        // Not UTF-8: each broken sequence, as far as it went, is one U+FFFD.
        RefusalCase{"InvalidByte", std::string("\xFF") + "a1", "<U+FFFD>a1"},
        RefusalCase{"CutSequence", std::string("\xE2\x80") + "1", "<U+FFFD>1"},
        RefusalCase{"CutSequenceAtTheEnd", "a\xF0\x9F\x98", "a<U+FFFD>"},
        RefusalCase{"StrayContinuation", std::string("\x80") + "a", "<U+FFFD>a"},
        RefusalCase{"OverlongSlash", "\xC0\xAF", "<U+FFFD><U+FFFD>"},
        RefusalCase{"Surrogate", "\xED\xA0\x80", "<U+FFFD><U+FFFD><U+FFFD>"},
        RefusalCase{"BeyondU10FFFF", "\xF4\x90\x80\x80", Repeat("<U+FFFD>", 4)},
        // At most 40 characters are shown, a code counting as its length, and never in part.
        RefusalCase{"FortyCharacters", std::string(40, 'a'), std::string(40, 'a')},
        RefusalCase{"FortyOneCharacters", std::string(41, 'a'), std::string(40, 'a') + "…"},
        RefusalCase{"CodeFillsTheExcerpt", std::string(32, 'a') + "\u0430",
                    std::string(32, 'a') + "<U+0430>"},
        RefusalCase{"CodeBeyondTheExcerpt", std::string(33, 'a') + "\u0430",
                    std::string(33, 'a') + "…"},
        RefusalCase{"TenKilobytesAscii", std::string(10000, 'a'), std::string(40, 'a') + "…"},
        RefusalCase{"TenKilobytesCyrillic", Repeat("\u0430", 5000), Repeat("<U+0430>", 5) + "…"},
        RefusalCase{"TenKilobytesNotUtf8", std::string(10000, '\xFF'),
                    Repeat("<U+FFFD>", 5) + "…"}),
    [](const auto& row) { return std::string(row.param.name); });

// Tries all 65536 pairs of bytes, including NUL and those above 127, hence the explicit length 2.
// The loop checks that each accepted pair maps to its own column and row, and the total of 25
// shows that no square is missing.
TEST(SearchRun, ParseStartSquareAcceptsExactlyTheTwentyFiveSquares) {
    int accepted = 0;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const char text[2] = {static_cast<char>(a), static_cast<char>(b)};
            if (const auto sq = ParseStartSquare({text, 2})) {
                ++accepted;
                EXPECT_EQ(sq->col, a - 'a' + 1);
                EXPECT_EQ(sq->row, b - '0');
            }
        }
    EXPECT_EQ(accepted, 25);
}

} // namespace
} // namespace knight
