// The search's code in every language the step window offers: each table is the file of code/
// line for line, names every kind of line the window highlights where that program does it, and
// follows the run shown in its figures and nothing else.
#include "run/searchcode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace knight {
namespace {} // namespace

// The language's key, not its address, in the tests' names and messages.
void PrintTo(const SearchCodeLanguage* language, std::ostream* os) {
    *os << language->key;
}

namespace {

class Language : public ::testing::TestWithParam<const SearchCodeLanguage*> {};

std::string NameOf(const ::testing::TestParamInfo<const SearchCodeLanguage*>& info) {
    return std::string(info.param->key);
}

INSTANTIATE_TEST_SUITE_P(SearchCode, Language, ::testing::ValuesIn(SearchCodeLanguages), NameOf);

TEST_P(Language, IsTheFileLineForLine) {
    const SearchCodeLanguage& language = *GetParam();
    const std::string path = std::string(KNIGHT_CODE_DIR) + "/" + std::string(language.file);
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    std::stringstream whole;
    whole << file.rdbuf();
    const std::string text = whole.str();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << path << " ends without a newline";
    EXPECT_EQ(text.find('\r'), std::string::npos) << path << " has a carriage return";
    std::vector<std::string> lines;
    std::istringstream reader(text);
    for (std::string line; std::getline(reader, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), language.lines.size()) << path;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], language.lines[i]) << path << ", line " << i + 1;
}

// What each kind of line says in each language: a table whose lineOf is off by one, or names
// the same kind of line as the pseudo-code's neighbour, lights the wrong line.
struct Expected {
    std::string_view key;
    std::array<std::string_view, SearchCodeLineCount> fragments; // in CodeLine's order
};
constexpr Expected Fragments[] = {
    {"pseudocode",
     {"Ход(поле, номер):", "поставить коня", "если номер = 25", "записать решение", "для прыжка",
      "цель ← поле + прыжок", "если цель на доске и свободна", "Ход(цель, номер + 1)",
      "стереть номер"}},
    {"python",
     {"def visit(col, row, number):", "board[col][row] = number", "if number == COLS * ROWS:",
      "tours += 1", "for dc, dr in JUMPS:", "c, r = col + dc, row + dr", "board[c][r] == 0",
      "visit(c, r, number + 1)", "board[col][row] = 0"}},
    {"pascal",
     {"procedure Visit(col, row, number: integer);", "board[col, row] := number;",
      "if number = COLS * ROWS then", "tours := tours + 1;", "for jump := 1 to 8 do",
      "c := col + DC[jump]; r := row + DR[jump];", "if (c >= 1) and (c <= COLS)",
      "Visit(c, r, number + 1);", "board[col, row] := 0;"}},
    {"cpp",
     {"void visit(int col, int row, int number) {", "board[col][row] = number;",
      "if (number == COLS * ROWS)", "tours++;", "for (const auto& jump : JUMPS) {",
      "int c = col + jump[0], r = row + jump[1];", "board[c][r] == 0)", "visit(c, r, number + 1);",
      "board[col][row] = 0;"}},
};

TEST_P(Language, NamesEveryKindOfLineWhereTheProgramDoesIt) {
    const SearchCodeLanguage& language = *GetParam();
    const Expected* expected = nullptr;
    for (const Expected& e : Fragments)
        if (e.key == language.key)
            expected = &e;
    ASSERT_NE(expected, nullptr) << "no fragments for " << language.key;
    std::set<std::size_t> seen;
    for (std::size_t i = 0; i < SearchCodeLineCount; ++i) {
        const std::size_t at = language.Line(static_cast<CodeLine>(i));
        ASSERT_LT(at, language.lines.size());
        EXPECT_TRUE(seen.insert(at).second) << "line " << at << " stands for two kinds";
        EXPECT_NE(language.lines[at].find(expected->fragments[i]), std::string_view::npos)
            << "kind " << i << " is «" << language.lines[at] << "», not «" << expected->fragments[i]
            << "»";
    }
}

TEST_P(Language, FollowsTheRunInItsFiguresOnly) {
    const SearchCodeLanguage& language = *GetParam();
    // Every figure differs from the 5x5 board's from a1 here, so every line with one changes.
    const BoardShape board{4, 3};
    const Square start{3, 2};
    std::string whole;
    for (std::size_t i = 0; i < language.lines.size(); ++i) {
        const std::string line = language.LineFor(i, board, start);
        if (language.Varies(i))
            EXPECT_NE(line, language.lines[i]) << "line " << i;
        else
            EXPECT_EQ(line, language.lines[i]) << "line " << i;
        EXPECT_EQ(language.LineFor(i, FullBoard, {1, 1}), language.lines[i]) << "line " << i;
        whole += line + "\n";
    }
    EXPECT_FALSE(language.Varies(language.Line(CodeLine::Loop)));
    // The pseudo-code names the number of squares, the programs the sides and the start square.
    if (language.key == "pseudocode") {
        EXPECT_NE(whole.find("если номер = 12:"), std::string::npos);
    } else {
        for (const char* constant : {"COLS = 4", "ROWS = 3", "START_COL = 3", "START_ROW = 2"})
            EXPECT_NE(whole.find(constant), std::string::npos) << constant << " in\n" << whole;
    }
}

TEST(SearchCode, ALanguageIsFoundByItsKeyOrIsTheDefault) {
    std::set<std::string_view> keys;
    for (const SearchCodeLanguage* language : SearchCodeLanguages) {
        EXPECT_TRUE(keys.insert(language->key).second) << language->key;
        EXPECT_EQ(&SearchCodeLanguageOf(language->key), language);
    }
    EXPECT_EQ(SearchCodeLanguages[0], &PseudoCode);
    for (const std::string_view key : {"", "Python", "python ", "fortran"})
        EXPECT_EQ(&SearchCodeLanguageOf(key), &PseudoCode) << "«" << key << "»";
}

} // namespace
} // namespace knight
