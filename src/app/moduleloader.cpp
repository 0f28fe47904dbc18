// The window and the command line for a program that links no Qt: each is a module of its own,
// loaded only when it is needed, so that a plain search maps no Qt library at all and the rest of
// the command line QtCore alone.
#include "cli/commandline.h"
#include "window.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <dlfcn.h>
#include <langinfo.h>
#include <limits.h>
#include <strings.h>
#include <unistd.h>

namespace knight {

namespace {

// Where a module lies, from the program's own folder: the same relative place in the build tree
// as where it is installed (`relative`, set by the build).
std::string ModulePath(const char* relative) {
    char exe[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0)
        return relative;
    std::string path(exe, static_cast<std::size_t>(length));
    path.erase(path.rfind('/') + 1);
    return path + relative;
}

// Loads the module at `relative` and runs its `entry` with main()'s arguments; says what could
// not be loaded (`what`) when it cannot.
int RunModule(const char* relative, const char* entryName, const char* what, int argc,
              char* argv[]) {
    using Entry = int (*)(int, char**);
    const std::string path = ModulePath(relative);
    // Never closed: the module's code runs until the process ends, its exit handlers included.
    void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    const auto entry =
        module != nullptr ? reinterpret_cast<Entry>(dlsym(module, entryName)) : nullptr;
    if (entry == nullptr) {
        const char* reason = dlerror();
        std::fprintf(stderr, "knight5: не удаётся загрузить %s: %s\n", what,
                     reason != nullptr ? reason : path.c_str());
        return ExitUsage;
    }
    return entry(argc, argv);
}

// Whether the locale the environment asks for is one that Qt takes as it is. Qt applies the
// environment's locale as it starts, and one whose characters are not UTF-8 it replaces, with a
// warning except for the portable "C" locale; a plain search runs without Qt only where that
// would change nothing, so that its messages are the same either way.
bool LocaleAsQtLeavesIt() {
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    if (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0)
        return true;
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    return ctype != nullptr && (std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0);
}

} // namespace

int RunWindow(int argc, char* argv[]) {
    return RunModule(KNIGHT5_WINDOW_MODULE, "knight5_run_window", "окно программы", argc, argv);
}

int RunCommandLine(int argc, char* argv[]) {
    if (const std::optional<PlainSearch> search = ReadPlainSearch(argc, argv);
        search && LocaleAsQtLeavesIt())
        return RunSearchCommand(search->square, search->exporting, PrepareStandardStreams());
    return RunModule(KNIGHT5_CLI_MODULE, "knight5_run_command_line", "командную строку программы",
                     argc, argv);
}

} // namespace knight
