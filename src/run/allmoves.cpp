#include "allmoves.h"

#include "engine/board.h"
#include "report/allmovesfile.h"
#include "searchrun.h"

#include <string>

namespace knight {

void WriteAllMoves(RunWindow& window) {
    const std::string text = window.Edit1Text();
    // Edit1 only ever holds a square here, but the text goes into a file name: whatever else
    // it might hold must never become a path.
    if (!ParseStartSquare(text))
        throw StartSquareError(text);
    const std::string name = "knight" + std::to_string(BoardSize) + text + "pr_all";

    switch (WriteAllMovesFile(name)) {
    case AllMovesOutcome::AlreadyExists:
        window.SetButton1Caption("Файл " + name + " уже существует");
        window.SetButton1Enabled(false);
        break;
    case AllMovesOutcome::Written:
        window.SetButton1Enabled(false);
        window.SetButton1Caption("Ходы выведены в файл " + name);
        break;
    }
}

} // namespace knight
