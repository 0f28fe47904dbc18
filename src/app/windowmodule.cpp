// The entry point of the window module, the one name the program looks up in it.
#include "window.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int knight5_run_window(int argc, char* argv[]) {
    return knight::RunWindow(argc, argv);
}
