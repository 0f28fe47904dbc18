// The export of the last run, on Button1: every recorded step and every tour into the all-moves
// file, which is never overwritten.
#pragma once

#include "runwindow.h"

namespace knight {

// Writes the all-moves file "knight5" + Edit1's text + "pr_all" into the current directory.
// After a run Edit1 holds that run's start square, so the file describes that run.
//
// Button1 reports the outcome on its caption and is disabled either way until the next run
// enables it: "Ходы выведены в файл <name>", or "Файл <name> уже существует" when anything of
// that name exists, which is then left untouched. Throws StartSquareError for a text that is
// not a square, before the file system is touched, and IoError when the file cannot be written;
// Button1 is then left as it was and no file stands under the name.
void WriteAllMoves(RunWindow& window);

} // namespace knight
