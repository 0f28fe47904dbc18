// The search's code in every language the step window offers: each table is the file of code/
// line for line, names every kind of line the window highlights where that program does it, and
// follows the run shown in its figures and nothing else.
#include "run/searchcode.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    std::string name(info.param->key);
    std::replace(name.begin(), name.end(), '-', '_'); // a test's name has no dash
    return name;
}

INSTANTIATE_TEST_SUITE_P(SearchCode, Language, ::testing::ValuesIn(SearchCodeLanguages), NameOf);
INSTANTIATE_TEST_SUITE_P(StrategyCode, Language, ::testing::ValuesIn(SearchStrategyLanguages),
                         NameOf);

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
    {"pseudocode-strategy",
     {"Ход(поле, номер):", "поставить коня", "если номер = 25", "записать решение",
      "для прыжка из Прыжки(поле)", "цель ← поле + прыжок", "свободна и не Отсечь(цель, номер)",
      "Ход(цель, номер + 1)", "стереть номер"}},
    {"python-strategy",
     {"def visit(col, row, number):", "board[col][row] = number", "if number == COLS * ROWS:",
      "tours += 1", "for dc, dr in jumps_from(col, row):", "c, r = col + dc, row + dr",
      "if free(c, r) and not cut_off(c, r, number):", "visit(c, r, number + 1)",
      "board[col][row] = 0"}},
    {"pascal-strategy",
     {"procedure Visit(col, row, number: integer);", "board[col, row] := number;",
      "if number = COLS * ROWS then", "tours := tours + 1;", "for i := 1 to 8 do",
      "c := col + DC[jumps[i]]; r := row + DR[jumps[i]];", "if Free(c, r) then",
      "Visit(c, r, number + 1);", "board[col, row] := 0;"}},
    {"cpp-strategy",
     {"void visit(int col, int row, int number) {", "board[col][row] = number;",
      "if (number == COLS * ROWS)", "tours++;", "for (int jump : jumps) {",
      "int c = col + JUMPS[jump][0], r = row + JUMPS[jump][1];", "!cutOff(c, r, number)",
      "visit(c, r, number + 1);", "board[col][row] = 0;"}},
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
    // And a program with the strategies is written for another rule and order.
    const CodeStrategy strategy{JumpPlan::Rule::Warnsdorff, {2, 1, 3, 4, 5, 6, 7, 8}};
    std::string whole;
    for (std::size_t i = 0; i < language.lines.size(); ++i) {
        const std::string line = language.LineFor(i, board, start, strategy);
        if (language.Varies(i))
            EXPECT_NE(line, language.lines[i]) << "line " << i;
        else
            EXPECT_EQ(line, language.lines[i]) << "line " << i;
        EXPECT_EQ(language.LineFor(i, FullBoard, {1, 1}), language.lines[i]) << "line " << i;
        whole += line + "\n";
    }
    EXPECT_FALSE(language.Varies(language.Line(CodeLine::Loop)));
    // The pseudo-code names the number of squares, the programs the sides and the start square.
    if (language.key.starts_with("pseudocode")) {
        EXPECT_NE(whole.find("если номер = 12:"), std::string::npos);
    } else {
        for (const char* constant : {"COLS = 4", "ROWS = 3", "START_COL = 3", "START_ROW = 2"})
            EXPECT_NE(whole.find(constant), std::string::npos) << constant << " in\n" << whole;
    }
}

// A language's program for a strategy run has the rule and the order written in, and leaves
// the board and the start square to the run, as the language itself does; the fixed order is
// the language's own program.
TEST(StrategyProgram, WritesTheRuleAndTheOrderInAndFollowsTheBoard) {
    struct Row {
        CodeStrategy strategy;
        const char* python; // the constants as the Python program then has them
        const char* pseudocode;
    };
    const Row rows[] = {
        {{JumpPlan::Rule::Order, {3, 8, 1, 6, 2, 7, 4, 5}},
         "RULE = BY_ORDER  # по ORDER, по правилу Варнсдорфа или с отсечением\n"
         "ORDER = [3, 8, 1, 6, 2, 7, 4, 5]",
         "ПРАВИЛО = по порядку  (по порядку, Варнсдорф или отсечение)\n"
         "ПОРЯДОК = 3, 8, 1, 6, 2, 7, 4, 5"},
        {{JumpPlan::Rule::Warnsdorff}, "RULE = WARNSDORFF  #", "ПРАВИЛО = Варнсдорф  ("},
        {{JumpPlan::Rule::Cut}, "RULE = CUT  #", "ПРАВИЛО = отсечение  ("},
    };
    for (std::size_t k = 0; k < std::size(SearchCodeLanguages); ++k) {
        const SearchCodeLanguage& language = *SearchCodeLanguages[k];
        EXPECT_EQ(&StrategyProgram(language, {}).Language(), &language);
        EXPECT_EQ(language.strategies, SearchStrategyLanguages[k]);
        for (const Row& row : rows) {
            const StrategyProgram program(language, row.strategy);
            const SearchCodeLanguage& written = program.Language();
            ASSERT_EQ(written.lines.size(), language.strategies->lines.size());
            EXPECT_EQ(written.lineOf, language.strategies->lineOf);
            std::string whole;
            for (std::size_t i = 0; i < written.lines.size(); ++i)
                whole += written.LineFor(i, {3, 4}, {1, 1}) + "\n";
            if (language.key == "python") {
                EXPECT_NE(whole.find(row.python), std::string::npos) << whole;
                EXPECT_NE(whole.find("COLS = 3"), std::string::npos);
            }
            if (language.key == "pseudocode") {
                EXPECT_NE(whole.find(row.pseudocode), std::string::npos) << whole;
                EXPECT_NE(whole.find("номер + 1 < 12"), std::string::npos);
            }
        }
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
