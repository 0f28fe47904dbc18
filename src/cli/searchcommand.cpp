#include "searchcommand.h"

#include "consolewindow.h"
#include "run/allmoves.h"
#include "run/filenames.h"
#include "run/searchrun.h"
#include "system/system.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string_view>

namespace knight {

namespace {

// Standard output is a file the run would write (`knight5 -s a1 > knight5a1pr.htm`): the report
// or the export and the results list would overwrite each other.
bool OutputIsWritten(const std::string& name) {
    if (!StandardOutputIs(name))
        return false;
    PrintError("стандартный вывод направлен в файл " + name +
               ", который программа пишет сама; направьте вывод в другой файл");
    return true;
}

} // namespace

void PrintError(const std::string& message) {
    std::fflush(stdout); // what was printed before the error comes before it
    std::fprintf(stderr, "knight5: %s\n", message.c_str());
}

// A reader that went away ends the program as it would have ended a program that does not
// prepare for it, only later, with its files complete.
int OutputOutcome(int error) {
    if (error == 0)
        return ExitDone;
    if (IsBrokenPipe(error)) {
        EndAsBrokenPipe();
        return ExitFile;
    }
    PrintError("Не удалось записать стандартный вывод: " + ErrnoReason(error));
    return ExitFile;
}

int RunSearchCommand(const std::string& square, bool exporting, int closedOutput) {
    // A taken name is found before the search, so that a refused export writes nothing at all,
    // not even the report.
    const std::string allMovesName = AllMovesFileNameOf(square);
    // Before anything is written: the shell has emptied the file already, the program must not
    // fill it with something else.
    if (OutputIsWritten(ReportFileNameOf(square)) || (exporting && OutputIsWritten(allMovesName)))
        return ExitFile;
    if (exporting && EntryExists(allMovesName)) {
        PrintError(ExportOutcomeText({AllMovesOutcome::AlreadyExists, allMovesName}));
        return ExitFile;
    }

    ConsoleWindow window(square, stdout);
    std::optional<ExportOutcome> exported;
    try {
        // The report reads the tours alone; the export reads every step.
        RunSearch(window, exporting ? StepsKept::Every : StepsKept::Tours);
        if (exporting)
            exported = ExportAllMoves(square);
    } catch (const std::exception& e) {
        PrintError(e.what());
        return ExitFile;
    }
    // A name taken while the search ran is refused, as in the window. Success goes untold, so
    // that standard output is the results list alone.
    if (exported && exported->result != AllMovesOutcome::Written) {
        PrintError(ExportOutcomeText(*exported));
        return ExitFile;
    }
    const int flushError = std::fflush(stdout) != 0 ? errno : 0;
    return OutputOutcome(closedOutput != 0          ? closedOutput
                         : window.WriteError() != 0 ? window.WriteError()
                                                    : flushError);
}

std::optional<PlainSearch> ReadPlainSearch(int argc, const char* const argv[]) {
    PlainSearch search;
    bool squareGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string_view value;
        if (argument == "-e" || argument == "--export") {
            if (search.exporting)
                return std::nullopt;
            search.exporting = true;
            continue;
        }
        if (argument == "-s" || argument == "--square") {
            if (i + 1 == argc)
                return std::nullopt;
            value = argv[++i];
        } else if (argument.starts_with("--square=")) {
            value = argument.substr(std::string_view("--square=").size());
        } else {
            return std::nullopt;
        }
        // A second square, or one that is none, is for the parser to tell.
        if (squareGiven || !ParseStartSquare(value))
            return std::nullopt;
        search.square = value;
        squareGiven = true;
    }
    if (!squareGiven)
        return std::nullopt;
    return search;
}

} // namespace knight
