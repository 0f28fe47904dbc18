// The HTML report of a run: a header when the run begins, a block for every tour the moment it
// is found, and a trailer with the summary when the search is over.
//
// Every line ends in CR LF. Each operation opens the file named State.ReportFileName, writes its
// lines in one go and closes it, so between operations the file holds the header and every tour
// found so far. Failures throw IoError; what reached the file stays.
#pragma once

#include <string_view>

namespace knight {

// Where the program's home page lives; the report's footer and the window both show it.
inline constexpr char HomePageUrl[] = "https://knight5.example.org/";

// Creates the report, replacing a regular file of that name, and writes the 11 header lines.
// From here until the trailer is written or ReleaseReport is called, the report stays open and
// locked for this run, so that no other copy of the program writes it meanwhile. Refuses,
// changing nothing, anything but a regular file under the name (a symlink, a named pipe, a
// device, a directory) and a report that another copy of the program is writing.
void WriteReportHeader();

// Appends the block of tour State.SolutionCount, whose moves stand in State.PathCol/PathRow.
// The file must exist: a missing report is an error, never created anew, and so is a file put
// under the report's name since the header was written.
void AppendReportSolution();

// Appends the trailer: every tour from StepHistory, then the summary for `startSquareText`,
// the start square as the user typed it. The file must exist, as for AppendReportSolution.
// Then lets go of the report.
void WriteReportTrailer(std::string_view startSquareText);

// Lets go of the report of a run that ended early, writing nothing more. Does nothing when no
// report is held.
void ReleaseReport() noexcept;

} // namespace knight
