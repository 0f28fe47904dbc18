// The search without a window once its command line is read: the checks before it, the run with
// its results list on standard output, the export and the exit status. Plain C++, so that the
// program can run it without loading Qt at all.
#pragma once

#include <optional>
#include <string>

namespace knight {

// Exit statuses of the command line.
inline constexpr int ExitDone = 0;
inline constexpr int ExitUsage = 1; // a wrong command line; Qt's parser exits with 1 as well
inline constexpr int ExitFile = 2;  // a file could not be written, or the export's name is taken

// Prints "knight5: <message>" on standard error, after whatever standard output holds so far.
void PrintError(const std::string& message);

// The exit status once everything else is done, by how standard output took what was written
// to it (`error`, an errno value or 0).
int OutputOutcome(int error);

// Runs the search from `square` (a text ParseStartSquare takes) in the current directory, with
// the all-moves export when `exporting`, and returns the exit status. `closedOutput` is what
// PrepareStandardStreams returned, which must have been called first.
int RunSearchCommand(const std::string& square, bool exporting, int closedOutput);

// A search asked for in one of the few plain ways: --square SQ, -s SQ or --square=SQ, with at
// most one -e or --export before or after it, SQ a start square.
struct PlainSearch {
    std::string square;
    bool exporting = false;
};

// The search that main()'s arguments ask for when they are one of the plain ways, read without
// Qt; nullopt for everything else (help, version, errors, every other spelling), which Qt's
// parser reads. Either way the command means the same.
std::optional<PlainSearch> ReadPlainSearch(int argc, const char* const argv[]);

} // namespace knight
