// What a web page has in place of a desktop's calls. The files are written by posix.cpp into the
// page's own file system, which lives in memory, belongs to this page alone and goes with it; the
// page runs on one thread. The page is the program's screen, there always, with no display server
// to name or to ask.
#include "system.h"

#include <cerrno>
#include <cstdio>

namespace knight {

bool DisplayAvailable() {
    return true;
}

std::optional<DisplayFailure> ProbeDisplay(std::chrono::milliseconds) {
    return std::nullopt;
}

// Nothing else reaches the page's files and nothing runs beside this thread, so a look at the name
// and the renaming are one step as far as anyone can tell. The file system has no hard links.
bool PublishNoReplace(const std::string& temporary, const std::string& name) {
    if (EntryExists(name))
        return false;
    if (std::rename(temporary.c_str(), name.c_str()) != 0)
        throw IoError(name, "создать", errno);
    return true;
}

} // namespace knight
