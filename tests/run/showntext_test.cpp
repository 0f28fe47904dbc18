// How a message shows a user's text: in both modes nothing in it can act on the display, hide, or
// pass for markup; letters of every script stay letters unless the text must be ASCII.
#include "run/showntext.h"

#include <gtest/gtest.h>

#include <string>

namespace knight {
namespace {

struct ShownCase {
    const char* name;
    std::string text;
    std::string invisible; // as Coding::Invisible shows it
    std::string nonAscii;  // as Coding::NonAscii shows it
};

class ShownTextTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownTextTest, CodesWhatActsOnTheDisplayAndKeepsLettersWhereAsked) {
    EXPECT_EQ(ShownText(GetParam().text, 40, Coding::Invisible), GetParam().invisible);
    EXPECT_EQ(ShownText(GetParam().text, 40, Coding::NonAscii), GetParam().nonAscii);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShownTextTest,
    ::testing::Values(
        ShownCase{"Ascii", "a1 --square", "a1 --square", "a1 --square"},
        ShownCase{"Cyrillic", "квадрат", "квадрат", "<U+043A><U+0432><U+0430><U+0434><U+0440>…"},
        ShownCase{"LookAlike", "а1", "а1", "<U+0430>1"},
        ShownCase{"Markup", "<b>&amp;", "<U+003C>b><U+0026>amp;", "<U+003C>b><U+0026>amp;"},
        ShownCase{"TerminalEscape", "\x1b]0;x\x07", "<U+001B>]0;x<U+0007>", "<U+001B>]0;x<U+0007>"},
        ShownCase{"BidiOverride", "ab\u202Ecd", "ab<U+202E>cd", "ab<U+202E>cd"},
        ShownCase{"ZeroWidthAndNoBreakSpace", "a\u200B\u00A0b", "a<U+200B><U+00A0>b",
                  "a<U+200B><U+00A0>b"},
        ShownCase{"Unassigned", "x\U000E0080", "x<U+E0080>", "x<U+E0080>"},
        ShownCase{"LineSeparatorAndC1", "a\u2028\u0085", "a<U+2028><U+0085>", "a<U+2028><U+0085>"},
        // A typed ellipsis cannot pass for the one that says the text was cut.
        ShownCase{"Ellipsis", "a…", "a<U+2026>", "a<U+2026>"},
        ShownCase{"ArabicAndEmoji", "باب😀", "باب😀", "<U+0628><U+0627><U+0628><U+1F600>"},
        ShownCase{"BrokenUtf8", "a\xd0\xf0\x9f\x98", "a<U+FFFD><U+FFFD>", "a<U+FFFD><U+FFFD>"},
        ShownCase{"RealReplacementCharacter", "\uFFFD", "\uFFFD", "<U+FFFD>"}),
    [](const ::testing::TestParamInfo<ShownCase>& row) { return row.param.name; });

// Cut by characters, a code or a letter whole, with "…" after what is left out.
TEST(ShownText, CutsWholeCharactersAndSaysSo) {
    EXPECT_EQ(ShownText("абвгд", 3, Coding::Invisible), "абв…");
    EXPECT_EQ(ShownText("абв", 3, Coding::Invisible), "абв");
    EXPECT_EQ(ShownText("a\x1b", 5, Coding::Invisible), "a…");
    EXPECT_EQ(ShownText("a\x1b", 9, Coding::Invisible), "a<U+001B>");
}

} // namespace
} // namespace knight
