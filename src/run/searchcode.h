// The search written as a class writes it: a recursive procedure in pseudo-code, as data, and
// which of its lines a recorded step carries out.
//
// The pseudo-code is a table with one entry for each CodeLine, in that order; a language is a
// descriptor of such a table (SearchCodeLanguage), which says where each CodeLine stands in it,
// so that the code of another language can stand beside it with lines of its own. Indentation
// is part of each line, four spaces a level. The tables are the code for the 5x5 board; on a
// smaller board the number of its last move, written 25 in the table, reads as that board's
// number of squares (SearchCodeLanguage::LineFor).
#pragma once

#include "run/recordedrun.h"
#include "run/stepexplain.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

// A language the step window writes the search in: its lines, where each CodeLine stands among
// them, and how they write the 5x5 board's number of squares. The pseudo-code above is one; a
// language of another class is one more descriptor like it, and nothing else changes.
struct SearchCodeLanguage {
    std::string_view name; // as a menu lists it
    std::span<const std::string_view> lines;
    std::array<std::uint8_t, SearchCodeLineCount> lineOf; // CodeLine -> its index in lines
    std::string_view squaresFigure;

    std::size_t Line(CodeLine line) const { return lineOf[static_cast<std::size_t>(line)]; }
    // Line `index`'s text for the code searching `board`: squaresFigure, where it stands,
    // written as the board's number of squares.
    std::string LineFor(std::size_t index, BoardShape board) const;
};

inline constexpr SearchCodeLanguage PseudoCode{
    "Псевдокод", SearchCodeLines, {0, 1, 2, 3, 4, 5, 6, 7, 8}, SearchCodeSquaresFigure};

// Every language the step window offers, the first one by default.
inline constexpr const SearchCodeLanguage* SearchCodeLanguages[] = {&PseudoCode};

// The line's text for the code searching `board`, in UTF-8: the table's text with
// SearchCodeSquaresFigure, which stands in the one line that tests for the last move, written as
// the board's number of squares. On the 5x5 board it is the table's text as it is.
std::string SearchCodeLineFor(CodeLine line, BoardShape board);

} // namespace knight
