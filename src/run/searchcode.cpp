#include "searchcode.h"

namespace knight {

CodeStep CodeAt(const StepExplanation& e) {
    const int next = OnwardFrom(e).next;
    if (e.kind == StepExplanation::Kind::Retreat)
        return {CodeLine::ClearAndReturn, next};
    return {e.move == e.board.Squares() ? CodeLine::RecordTour : CodeLine::Enter, next};
}

std::string SearchCodeLanguage::LineFor(std::size_t index, BoardShape board) const {
    std::string text(lines[index]);
    if (const std::size_t at = text.find(squaresFigure); at != std::string::npos)
        text.replace(at, squaresFigure.size(), std::to_string(board.Squares()));
    return text;
}

std::string SearchCodeLineFor(CodeLine line, BoardShape board) {
    return PseudoCode.LineFor(PseudoCode.Line(line), board);
}

} // namespace knight
