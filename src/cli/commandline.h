// The search without a window: knight5 --square SQ [--export], with --help and --version.
// It runs under a QCoreApplication, so it needs no display of any kind.
#pragma once

#include "system/system.h"

#include <string>

namespace knight {

// Exit statuses of the command line.
inline constexpr int ExitDone = 0;
inline constexpr int ExitUsage = 1; // a wrong command line; Qt's parser exits with 1 as well
inline constexpr int ExitFile = 2;  // a file could not be written, or the export's name is taken

// Whether the window can be opened. When there is no display to open it on, tells so on standard
// error, naming the command line as the way to search without one, and the program should end
// with ExitUsage: Qt would abort with a message of its own. Asks nothing of Qt, so that it can
// come before any application object exists.
bool WindowCanOpen();

// Runs the search that the arguments ask for, in the current directory, and returns the exit
// status. Like every program built on QCommandLineParser it ends the process itself after
// --help and --version, and on an option it does not know.
int RunCommandLine(int argc, char* argv[]);

// What the user is told when the X display cannot be opened (see ProbeDisplay), without the
// program's name before it: the display, shown as any text from outside the program is, the
// reason, and the command line as the way to search without a window. The program then ends
// with ExitUsage.
std::string DisplayFailureMessage(const DisplayFailure& failure);

} // namespace knight
