/*
 * Checks the start square, writes the all-moves file under a name derived from it, and words the
 * result for Button1. The outcome value carries both result and name, so the wording needs no
 * further lookup.
 */
#include "allmoves.h"

#include "filenames.h"
#include "searchrun.h"

#include <string>
#include <utility>

namespace knight {

ExportOutcome ExportAllMoves(std::string_view startSquare) {
    // The text becomes part of a file name: whatever it holds but a square must never become a
    // path.
    if (!ParseStartSquare(startSquare))
        throw StartSquareError(startSquare);
    // Start square c3 gives "knight5c3pr_all".
    std::string name = AllMovesFileNameOf(startSquare);
    const AllMovesOutcome result = WriteAllMovesFile(name);
    return {result, std::move(name)};
}

std::string ExportOutcomeText(const ExportOutcome& outcome) {
    return outcome.result == AllMovesOutcome::Written
               ? "Ходы выведены в файл " + outcome.fileName
               : "Файл " + outcome.fileName + " уже существует";
}

ExportOutcome WriteAllMoves(RunWindow& window) {
    // Runs before any call that changes the window, so an exception leaves Button1 alone.
    ExportOutcome outcome = ExportAllMoves(window.Edit1Text());
    switch (outcome.result) {
    case AllMovesOutcome::AlreadyExists:
        window.SetButton1Caption(ExportOutcomeText(outcome));
        window.SetButton1Enabled(false);
        break;
    case AllMovesOutcome::Written:
        window.SetButton1Enabled(false);
        window.SetButton1Caption(ExportOutcomeText(outcome));
        break;
    }
    return outcome;
}

} // namespace knight
