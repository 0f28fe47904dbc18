// The search without a window: knight5 --square SQ [--export], with --help and --version.
// It runs under a QCoreApplication, so it needs no display of any kind.
#pragma once

#include "searchcommand.h"
#include "system/system.h"

#include <string>

namespace knight {

// Runs the search that the arguments ask for, in the current directory, and returns the exit
// status. Like every program built on QCommandLineParser it ends the process itself after
// --help and --version, and on an option it does not know.
int RunCommandLine(int argc, char* argv[]);

} // namespace knight
