// The window for a program that links nothing of the window toolkit: its code is a module of its
// own, loaded only when the window is to open, so that the command line maps QtCore alone.
#include "cli/commandline.h"
#include "window.h"

#include <cstdio>
#include <string>

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace knight {

namespace {

// Where the module lies, from the program's own folder: the same relative place in the build
// tree as where it is installed (KNIGHT5_WINDOW_MODULE, set by the build).
std::string ModulePath() {
    char exe[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0)
        return KNIGHT5_WINDOW_MODULE;
    std::string path(exe, static_cast<std::size_t>(length));
    path.erase(path.rfind('/') + 1);
    return path + KNIGHT5_WINDOW_MODULE;
}

} // namespace

int RunWindow(int argc, char* argv[]) {
    using Entry = int (*)(int, char**);
    const std::string path = ModulePath();
    // Never closed: the window's code runs until the process ends, its exit handlers included.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    const auto entry =
        module != nullptr ? reinterpret_cast<Entry>(dlsym(module, "knight5_run_window")) : nullptr;
    if (entry == nullptr) {
        const char* reason = dlerror();
        std::fprintf(stderr, "knight5: не удаётся загрузить окно программы: %s\n",
                     reason != nullptr ? reason : path.c_str());
        return ExitUsage;
    }
    return entry(argc, argv);
}

} // namespace knight
