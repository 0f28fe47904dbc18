#include "searchcode.h"

namespace knight {

CodeStep CodeAt(const StepExplanation& e) {
    if (e.kind == StepExplanation::Kind::Retreat)
        return {CodeLine::ClearAndReturn, e.returnNextJump};
    return {e.move == SquareCount ? CodeLine::RecordTour : CodeLine::Enter, e.nextJump};
}

} // namespace knight
