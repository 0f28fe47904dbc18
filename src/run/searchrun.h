// One search run: from the start square in Edit1 to the report file, the results list in Memo2
// and the window set up for browsing and replay.
#pragma once

#include "engine/board.h"
#include "engine/runstate.h"
#include "report/htmlreport.h"
#include "runwindow.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace knight {

// The text of Edit1 is not a start square. Raised before anything is written.
class StartSquareError : public std::runtime_error {
public:
    explicit StartSquareError(std::string_view text);
};

// The square written by `text`, which must be exactly a letter a..e followed by a digit 1..5.
// Anything else, trailing spaces or capitals included, gives nothing: the text becomes part of
// a file name, so nothing but these 25 texts may pass.
std::optional<Square> ParseStartSquare(std::string_view text);

// One whole run from the square in Edit1; returns when the report is finished and the window
// is in its after-run state. Throws StartSquareError for a text that is not a square (after
// ResetAll, before anything else) and IoError when the report cannot be written; the run then
// ends where it stood. The window's run keeps every step; a run whose steps nothing reads but
// its report may keep only the tours' (`kept`), and so runs as fast as the bare search.
void RunSearch(RunWindow& window, StepsKept kept = StepsKept::Every);

// Clears the counters, the cursors and every result display, and stops both timers.
void ResetAll(RunWindow& window);

// The engine's part of the start of a run: checks the start square in `text` (throwing
// StartSquareError), clears the path and the marks, puts the start square into move 1 and marks
// it, and reserves the step history for what the run keeps. Touches no counter, no display and
// no file.
void SetUpSearch(std::string_view text, StepsKept kept = StepsKept::Every);

// The report's part of the start of a run: names the report after `text`, the start square as
// typed, in State.ReportFileName, and writes its header. The run owns the returned report until
// its trailer.
HtmlReport BeginReport(std::string_view text);

// Appends the tour just found to the report and a line for it to Memo2.
void WriteSolution(RunWindow& window, HtmlReport& report);

// Writes the report's trailer and the summary lines, and sets up browsing and replay.
void FinishRun(RunWindow& window, HtmlReport& report);

// Whether the results in the run state are those of a finished run: FinishRun has gone to its
// end since the last ResetAll or SetUpSearch. A run that a report failure stopped half-way leaves
// steps and perhaps tours behind, but nothing to browse or replay: the window then acts as
// after a reset.
bool HasFinishedRun();

// Captions and texts the window shows and other parts compare against.
inline constexpr char Button1ExportCaption[] = "Вывести все ходы в файл";
inline constexpr char Button2StopCaption[] = "Стоп";
inline constexpr char Button2StartCaption[] = "Пуск";

} // namespace knight
