// Whether the window can open at all, asked before the program commits to the window.
#pragma once

#include "system/system.h"

#include <string>

namespace knight {

// Whether the window can be opened. When there is no display to open it on, tells so on standard
// error, naming the command line as the way to search without one; so also when the display
// named does not answer within a few seconds. The program should then end
// with ExitUsage: Qt would abort with a message of its own. Asks nothing of Qt, so that it can
// come before any application object exists.
bool WindowCanOpen();

// What the user is told when the X display cannot be opened (see ProbeDisplay), without the
// program's name before it: the display, shown as any text from outside the program is, the
// reason, and the command line as the way to search without a window.
std::string DisplayFailureMessage(const DisplayFailure& failure);

} // namespace knight
