// The search without a window: knight5 --square SQ [--export], with --help and --version.
// Qt's parser reads the arguments under a QCoreApplication, so it needs no display of any kind.
#pragma once

#include "searchcommand.h"
#include "system/system.h"

#include <string>

namespace knight {

// Runs the search that the arguments ask for, in the current directory, and returns the exit
// status. Like every program built on QCommandLineParser it ends the process itself after
// --help and --version, and on an option it does not know.
// The program on Linux links no Qt and has a definition of its own (src/app/moduleloader.cpp):
// it runs a plain search itself (ReadPlainSearch) and loads this one, in knight5-cli.so, for
// every other command line.
int RunCommandLine(int argc, char* argv[]);

} // namespace knight
