#include "searchcode.h"

namespace knight {

CodeStep CodeAt(const StepExplanation& e) {
    if (e.kind == StepExplanation::Kind::Retreat)
        return {CodeLine::ClearAndReturn, e.returnNextJump};
    return {e.move == e.board.Squares() ? CodeLine::RecordTour : CodeLine::Enter, e.nextJump};
}

std::string SearchCodeLineFor(CodeLine line, BoardShape board) {
    const std::string_view table = SearchCodeLine(line);
    const std::string squares = std::to_string(board.Squares());
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::string text;
    std::size_t from = 0;
    for (std::size_t at = table.find(SearchCodeSquaresFigure); at != std::string_view::npos;
         at = table.find(SearchCodeSquaresFigure, at + 1)) {
        const std::size_t end = at + SearchCodeSquaresFigure.size();
        // A figure inside a longer number, 125 say, is some other number.
        if ((at > 0 && isDigit(table[at - 1])) || (end < table.size() && isDigit(table[end])))
            continue;
        text.append(table, from, at - from).append(squares);
        from = end;
    }
    return text.append(table, from);
}

} // namespace knight
