// Whether the window can open at all, asked before the program commits to the window.
#pragma once

namespace knight {

// Whether the window can be opened. When there is no display to open it on, tells so on standard
// error, naming the command line as the way to search without one, and the program should end
// with ExitUsage: Qt would abort with a message of its own. Asks nothing of Qt, so that it can
// come before any application object exists.
bool WindowCanOpen();

} // namespace knight
