// The names of the two files a run from a start square gives, built here alone: the run, the
// export and the command line must agree on them to the byte.
#pragma once

#include "engine/board.h"

#include <string>
#include <string_view>

namespace knight {

// "knight5" + the start square as typed + "pr.htm": the HTML report of the run.
inline std::string ReportFileNameOf(std::string_view startSquare) {
    return "knight" + std::to_string(BoardSize) + std::string(startSquare) + "pr.htm";
}

// "knight5" + the start square as typed + "pr_all": the all-moves file of the run.
inline std::string AllMovesFileNameOf(std::string_view startSquare) {
    return "knight" + std::to_string(BoardSize) + std::string(startSquare) + "pr_all";
}

} // namespace knight
