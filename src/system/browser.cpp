// The display of a web page: the page is the program's screen, there always, with no display
// server to name or to ask. The files are written by posix.cpp into the page's own file system,
// which lives in memory and goes with the page.
#include "system.h"

namespace knight {

bool DisplayAvailable() {
    return true;
}

std::optional<DisplayFailure> ProbeDisplay(std::chrono::milliseconds) {
    return std::nullopt;
}

} // namespace knight
