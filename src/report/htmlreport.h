// The HTML report of a run: a header when the run begins, a block for every tour the moment it
// is found, and a trailer with the summary when the search is over.
//
// Every line ends in CR LF. Each operation opens the report's file, writes its lines in one go
// and closes it, so between operations the file holds the header and every tour found so far.
// Failures throw IoError; what reached the file stays.
#pragma once

#include "system/system.h"

#include <optional>
#include <string>
#include <string_view>

namespace knight {

// Where the program's home page lives; the report's footer and the main window both show it.
inline constexpr char HomePageUrl[] = "https://knight5.example.org/";

// The report of one run, owned by that run from its header to its trailer. Through all that
// time the file stays open and locked, so that no other copy of the program writes it
// meanwhile; a run that ends early lets go of it when the object goes.
class HtmlReport {
public:
    // Creates the report `fileName`, a bare file name, replacing a regular file of that name,
    // and writes the 11 header lines. Refuses, changing nothing, anything but a regular file
    // under the name (a symlink, a named pipe, a device, a directory) and a report that another
    // copy of the program is writing.
    explicit HtmlReport(std::string fileName);

    // Appends the block of tour State.SolutionCount, whose moves stand in State.PathCol/PathRow.
    // The file must exist: a missing report is an error, never created anew, and so is a file
    // put under the report's name since the header was written.
    void AppendSolution();

    // Appends the trailer: every tour from StepHistory, then the summary for `startSquareText`,
    // the start square as the user typed it. The file must exist, as for AppendSolution. Then
    // lets go of the report.
    void WriteTrailer(std::string_view startSquareText);

private:
    void Append(const std::string& text);

    std::string fileName_;
    // The opening that wrote the header, held until the trailer; the blocks in between are
    // written through openings of their own.
    std::optional<OutputFile> held_;
};

} // namespace knight
