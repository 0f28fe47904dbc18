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

// Runs the search that the arguments ask for, in the current directory, and returns the exit
// status. Like every program built on QCommandLineParser it ends the process itself after
// --help and --version, and on an option it does not know.
int RunCommandLine(int argc, char* argv[]);

} // namespace knight
