// The search written as a class writes it: a recursive procedure in pseudo-code, as data, and
// which of its lines a recorded step carries out.
//
// The pseudo-code is a table with one entry for each CodeLine, in that order; a language is a
// descriptor of such a table (SearchCodeLanguage), which says where each CodeLine stands in it,
// so that the code of another language (Python, Pascal, C++: complete programs) can stand beside
// it with lines of its own. Indentation is part of each line, four spaces a level in the
// pseudo-code. The tables are the code for the 5x5 board from a1; on another board or from
// another square the figures that depend on them read as that run has them: in the pseudo-code
// the number of its last move, written 25 in the table (SearchCodeLanguage::LineFor).
#pragma once

#include "run/recordedrun.h"
#include "run/stepexplain.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace knight {

// The lines of the procedure, in order.
enum class CodeLine : std::uint8_t {
    Header,         // the procedure for one square and its move number
    Enter,          // put the knight on the square and write its number there
    IfLastMove,     // is this move the board's last, 25 on the 5x5 board?
    RecordTour,     // then a tour is found
    Loop,           // for each of the eight jumps, in order
    Target,         // where the jump lands
    IfFree,         // on the board and not yet on the path?
    Call,           // then search on from there, one move further
    ClearAndReturn, // rub the number out and go back to the caller
};

inline constexpr std::size_t SearchCodeLineCount = 9;

inline constexpr std::array<std::string_view, SearchCodeLineCount> SearchCodeLines = {
    "Ход(поле, номер):",
    "    поставить коня на поле, написать на нём номер",
    "    если номер = 25:",
    "        записать решение",
    "    для прыжка от 1 до 8:",
    "        цель ← поле + прыжок",
    "        если цель на доске и свободна:",
    "            Ход(цель, номер + 1)",
    "    стереть номер с поля и вернуться",
};
static_assert(static_cast<std::size_t>(CodeLine::ClearAndReturn) + 1 == SearchCodeLineCount,
              "one text for each line");

// The line a step carries out and the loop's jump to show beside the Loop line.
//
// A step records the path after one of two things: a call has just put the knight on its square
// (an entry), or a call has just rubbed its square out and returned (a retreat). So an entry
// carries out Enter, or RecordTour when its move is the board's last and completes a tour, and
// a retreat carries out ClearAndReturn. The remaining lines run between steps and are never the
// step's own; every level of the stack but the innermost stands at Call.
//
// `jump` is the loop's next jump in the level the stack highlights: at an entry the jump the new
// square tries first, at a retreat the one the square returned to tries next; 0 when that loop
// has no jump left and the level goes back in turn.
struct CodeStep {
    CodeLine line = CodeLine::Enter;
    int jump = 0;

    friend bool operator==(const CodeStep&, const CodeStep&) = default;
};

// The line of the step `e` explains. Needs nothing but `e`.
CodeStep CodeAt(const StepExplanation& e);

// The line's text in the table above.
constexpr std::string_view SearchCodeLine(CodeLine line) {
    return SearchCodeLines[static_cast<std::size_t>(line)];
}

// How the table writes the 5x5 board's number of squares, the one figure in it that depends on
// the board.
inline constexpr std::string_view SearchCodeSquaresFigure = "25";

// What a figure written in a language's code stands for: the tables are the code for the 5x5
// board from a1, and each such figure reads as the run shown has it.
enum class CodeFigure : std::uint8_t {
    Squares,     // the board's number of squares, 25
    Columns,     // 5
    Rows,        // 5
    StartColumn, // the start square's column, 1 for a
    StartRow,    // the start square's row, 1
    Rule,        // in a program with the strategies: the rule it follows, by the order at first
    Order,       // and the order it tries the jumps in, "1, 2, 3, 4, 5, 6, 7, 8" at first
};

// The strategy a program with the strategies is written for: its rule, and its order of jumps,
// the class's for Order and the fixed one for the others (Warnsdorff's rule breaks ties by it).
struct CodeStrategy {
    JumpPlan::Rule rule = JumpPlan::Rule::Fixed;
    std::array<std::uint8_t, 8> order{1, 2, 3, 4, 5, 6, 7, 8};

    friend bool operator==(const CodeStrategy&, const CodeStrategy&) = default;
};

// One figure in a language's code: the first `text` in line `line` is `figure`.
struct CodeFigureAt {
    std::uint8_t line;
    CodeFigure figure;
    std::string_view text;
};

// A language the step window writes the search in: its lines, where each CodeLine stands among
// them, and the figures in them that follow the board and the start square. The pseudo-code
// above is one; a language of another class is one more descriptor like it, and nothing else
// changes. A complete program has more lines than the procedure's nine (its declarations, the
// table of jumps, the main program): only the ones lineOf names are ever highlighted.
//
// The lines are those of the file `file` in the repository's folder code/, a test checks, so
// that the program a class types from the window is the one the tests compile and run.
struct SearchCodeLanguage {
    std::string_view name; // as a menu lists it
    std::string_view key;  // as the settings keep the choice; never changes
    std::string_view file; // in code/
    std::span<const std::string_view> lines;
    std::array<std::uint8_t, SearchCodeLineCount> lineOf; // CodeLine -> its index in lines
    std::span<const CodeFigureAt> figures;
    // In a program with the strategies, how it names its rules: by the order (the fixed one or
    // the class's), Warnsdorff's, the cut. Empty in the others.
    std::array<std::string_view, 3> rules{};
    // The language's program with the strategies, for a run that follows one; none in that
    // program itself.
    const SearchCodeLanguage* strategies = nullptr;

    constexpr std::size_t Line(CodeLine line) const {
        return lineOf[static_cast<std::size_t>(line)];
    }
    // Whether line `index` holds a figure that depends on the run.
    bool Varies(std::size_t index) const;
    // Line `index`'s text for the code searching `board` from `start` with `strategy`: each of
    // its figures written as that run has it.
    std::string LineFor(std::size_t index, BoardShape board, Square start = {1, 1},
                        const CodeStrategy& strategy = {}) const;
};

inline constexpr CodeFigureAt PseudoCodeFigures[] = {
    {static_cast<std::uint8_t>(CodeLine::IfLastMove), CodeFigure::Squares, SearchCodeSquaresFigure},
};

// The programs with the strategies, one for each language below and in its order: a rule and
// an order of jumps at the top, beside the board's constants. The step window shows them for a
// run with a strategy.
extern const SearchCodeLanguage PseudoStrategyCode;
extern const SearchCodeLanguage PythonStrategyCode;
extern const SearchCodeLanguage PascalStrategyCode;
extern const SearchCodeLanguage CppStrategyCode;

inline constexpr SearchCodeLanguage PseudoCode{"Псевдокод",
                                               "pseudocode",
                                               "search.txt",
                                               SearchCodeLines,
                                               {0, 1, 2, 3, 4, 5, 6, 7, 8},
                                               PseudoCodeFigures,
                                               {},
                                               &PseudoStrategyCode};

// Complete programs in the languages a school class writes: the board's size and the start
// square are constants at the top, and each makes the steps of the program's own search, in the
// same order, and prints how many steps and tours it made.
extern const SearchCodeLanguage PythonCode;
extern const SearchCodeLanguage PascalCode; // Free Pascal and PascalABC.NET alike
extern const SearchCodeLanguage CppCode;

// Every language the step window offers, the first one by default.
inline constexpr const SearchCodeLanguage* SearchCodeLanguages[] = {&PseudoCode, &PythonCode,
                                                                    &PascalCode, &CppCode};

// The programs with the strategies, in the order of SearchCodeLanguages.
inline constexpr const SearchCodeLanguage* SearchStrategyLanguages[] = {
    &PseudoStrategyCode, &PythonStrategyCode, &PascalStrategyCode, &CppStrategyCode};

// `language`'s program with the strategies written for `strategy`, as a language of its own:
// its lines hold the strategy's rule and order, and only the board and the start square are
// left to follow the run. For the fixed order, `language` itself.
//
// Lifetime: Language() refers to the lines kept here; it is valid while this lives.
class StrategyProgram {
public:
    StrategyProgram(const SearchCodeLanguage& language, const CodeStrategy& strategy);
    StrategyProgram(const StrategyProgram&) = delete;
    StrategyProgram& operator=(const StrategyProgram&) = delete;

    const SearchCodeLanguage& Language() const { return *shown_; }

private:
    std::vector<std::string> text_;
    std::vector<std::string_view> lines_;
    std::vector<CodeFigureAt> figures_;
    SearchCodeLanguage written_{};
    const SearchCodeLanguage* shown_;
};

// The language kept under `key`, or the default one for a key no language has.
const SearchCodeLanguage& SearchCodeLanguageOf(std::string_view key);

// The line's text for the code searching `board`, in UTF-8: the table's text with
// SearchCodeSquaresFigure, which stands in the one line that tests for the last move, written as
// the board's number of squares. On the 5x5 board it is the table's text as it is.
std::string SearchCodeLineFor(CodeLine line, BoardShape board);

} // namespace knight
