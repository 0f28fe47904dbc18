#include "cli/commandline.h"
#include "window.h"
#include "windowcheck.h"

int main(int argc, char* argv[]) {
    // Any argument asks for the search without a window. That is settled before any application
    // object exists: a QApplication would need a display even to print the help.
    if (argc > 1)
        return knight::RunCommandLine(argc, argv);
    if (!knight::WindowCanOpen())
        return knight::ExitUsage;
    return knight::RunWindow(argc, argv);
}
