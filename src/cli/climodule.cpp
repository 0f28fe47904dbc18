// The entry point of the command-line module, the one name the program looks up in it: every
// command line that the program does not take as a plain search itself.
#include "commandline.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int knight5_run_command_line(int argc, char* argv[]) {
    return knight::RunCommandLine(argc, argv);
}
