#include "searchcode.h"

namespace knight {

CodeStep CodeAt(const StepExplanation& e) {
    const int next = OnwardFrom(e).next;
    if (e.kind == StepExplanation::Kind::Retreat)
        return {CodeLine::ClearAndReturn, next};
    return {e.move == e.board.Squares() ? CodeLine::RecordTour : CodeLine::Enter, next};
}

std::string SearchCodeLineFor(CodeLine line, BoardShape board) {
    std::string text(SearchCodeLine(line));
    if (const std::size_t at = text.find(SearchCodeSquaresFigure); at != std::string::npos)
        text.replace(at, SearchCodeSquaresFigure.size(), std::to_string(board.Squares()));
    return text;
}

} // namespace knight
