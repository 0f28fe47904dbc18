// The export of the last run, on Button1: every recorded step and every tour into the all-moves
// file, which is never overwritten.
#pragma once

#include "report/allmovesfile.h"
#include "runwindow.h"

#include <string>
#include <string_view>

namespace knight {

// How an export ended, and the file it was about. The window and the command line each tell it
// in their own way, from this value alone.
struct ExportOutcome {
    AllMovesOutcome result;
    std::string fileName;
};

// Writes the all-moves file of the run from `startSquare` (AllMovesFileNameOf) into the current
// directory and returns how that went; a file of that name already there is left untouched.
// Throws StartSquareError for a text that is not a square, before the file system is touched,
// and IoError when the file cannot be written; no file then stands under the name.
ExportOutcome ExportAllMoves(std::string_view startSquare);

// What Button1 says after the export: "Ходы выведены в файл <name>", or "Файл <name> уже
// существует" when the name was taken.
std::string ExportOutcomeText(const ExportOutcome& outcome);

// The export on Button1: ExportAllMoves for Edit1's text, which after a run holds that run's
// start square, so the file describes that run. Button1 then shows ExportOutcomeText and is
// disabled either way until the next run enables it. When ExportAllMoves throws, Button1 is left
// as it was.
ExportOutcome WriteAllMoves(RunWindow& window);

} // namespace knight
