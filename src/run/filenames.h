// The names of the files a run from a start square gives, built here alone: the run, the
// export and the command line must agree on them to the byte; and the names the picture windows
// suggest for what they save, beside them.
#pragma once

#include "engine/board.h"

#include <cstdint>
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

// The names the picture windows suggest. `lesson` is "lesson4x5" for a lesson board, empty for
// the main run; `step` is the step shown.
inline std::string OverviewFileNameOf(std::string_view startSquare) {
    return "knight" + std::to_string(BoardSize) + std::string(startSquare) + "overview.png";
}
inline std::string StepPictureFileNameOf(std::string_view lesson, std::string_view startSquare,
                                         std::int32_t step) {
    return "knight" + std::to_string(BoardSize) + std::string(lesson) + std::string(startSquare) +
           "step" + std::to_string(step) + ".png";
}
inline std::string WorksheetFileNameOf(std::string_view lesson, std::string_view startSquare,
                                       std::int32_t step) {
    return "knight" + std::to_string(BoardSize) + std::string(lesson) + std::string(startSquare) +
           "sheet" + std::to_string(step) + ".pdf";
}

} // namespace knight
