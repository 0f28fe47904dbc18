// The all-moves file: every step of the last run as it was recorded, then every tour found.
//
// Format: one line per step s = 1..StepCount holding the path at that step, each square as its
// letter and digit followed by one space ("a1 b3 "), so an empty path gives an empty line; then
// one line per tour k = 1..SolutionCount: k as "%3d", two spaces, and its 25 squares written the
// same way. Every line ends in CR LF, the last one too; there is nothing else in the file.
//
// The file appears complete or not at all: it is written under a temporary name in the same
// directory, forced to disk, and only then given its name by an operation that never replaces
// an existing entry, so neither a crash nor a full disk leaves a truncated file that a later
// export would refuse to replace; the directory is then forced to disk too, so that the name
// lasts. An interrupt, a termination request or a hangup while it is written removes the
// temporary file before the process ends. The writer holds its temporary file locked, and each
// export first removes the temporary files of its name that no writer holds: those of exports
// that were killed outright.
#pragma once

#include <string>

namespace knight {

enum class AllMovesOutcome {
    Written,       // the file now stands under its name, complete
    AlreadyExists, // something of that name was there; it is untouched and nothing was added
};

// Whether the file is forced to disk before it gets its name. Only the export's benchmark leaves
// it out, to set the writing alone against plain writes; the program always syncs.
enum class Durability { Synced, Unsynced };

// Writes the all-moves file `name` into the current directory from State.StepHistory and
// State.SolutionSteps. `name` is a bare file name without a directory part.
//
// Any entry of that name counts as existing: a file whatever its permissions, a directory, a
// symlink even when dangling. Throws IoError, telling of `name`, on any failure of the file
// system; the temporary file is then removed and nothing stands under `name`, unless only the
// directory's sync failed: the file then stands complete, but its name may not survive a crash.
AllMovesOutcome WriteAllMovesFile(const std::string& name,
                                  Durability durability = Durability::Synced);

} // namespace knight
