/*
 * Builds each part of the report as one string in memory and hands it to the file in a single
 * write. The constructor creates the file and keeps that opening in held_; tour blocks and the
 * trailer go through Append, which opens the file by name again and compares it with held_. The
 * figures and moves come from the global State, so each call must be made while State still holds
 * this run. WriteTrailer comes last, because it gives up held_.
 */
#include "htmlreport.h"

#include "engine/runstate.h"
#include "system/system.h"
#include "textformat.h"

#include <optional>
#include <string>
#include <utility>

namespace knight {

namespace {

void AddLine(std::string& out, std::string_view text) {
    out.append(text);
    out.append(LineEnd);
}

constexpr char Yellow[] = "#FFFF00";
constexpr char Orange[] = "#FF7F00";

} // namespace

// The identity check stands before the write, so a file that took over the name receives nothing.
// With held_ empty the comparison is skipped.
void HtmlReport::Append(const std::string& text) {
    OutputFile file = OutputFile::OpenForAppend(fileName_);
    // Once the report was moved away, another copy of the program may have created and locked
    // a new one under the name; writing into that would mix two reports.
    if (held_ && !file.IsSameFile(*held_))
        throw IoError(fileName_, "открыть для дописывания",
                      std::string("файл заменён другим, пока шёл поиск"));
    file.Write(text);
    // Closed here by hand, as in WriteTrailer, so that a delayed write error is raised to the
    // caller.
    file.Close();
}

// The header is complete in memory before the file is created. The body and html tags opened here
// stay open until WriteTrailer closes them.
HtmlReport::HtmlReport(std::string fileName) : fileName_(std::move(fileName)) {
    std::string out;
    AddLine(out, "<html>");
    AddLine(out, "<head>");
    AddLine(out, "<title>");
    AddLine(out, "The course of knight on chess board");
    AddLine(out, "</title>");
    AddLine(out, " <META http-equiv=Content-Type content=\"text/html; charset= UTF-8\">");
    AddLine(out, "</head>");
    AddLine(out, "<body>");
    AddLine(out, "The course of knight on chess board.<br> ");
    // These pieces make one line: "The chess board have size 5x5 , 25 fields <br>".
    out += "The chess board have size ";
    AppendNumber(out, BoardSize);
    out += 'x';
    AppendNumber(out, BoardSize);
    out += " , ";
    AppendNumber(out, SquareCount);
    AddLine(out, " fields <br>");
    AddLine(out, "The knight occupy every fields only one times. <br>");

    OutputFile file = OutputFile::CreateLocked(fileName_);
    file.Write(out);
    // Reached only when the write succeeded; if it throws, no report object comes into being.
    held_.emplace(std::move(file));
}

void HtmlReport::AppendSolution() {
    std::string out;
    out.reserve(4096);
    AddLine(out, "<pre>");
    out += "Solution  ";
    AppendNumber(out, State.SolutionCount);
    out += LineEnd;
    // Moves count from 1 in the path arrays. Move 1 on c3 gives " 1  c3  ", then the square's
    // number.
    for (int m = 1; m <= SquareCount; ++m) {
        const Square sq{State.PathCol[m], State.PathRow[m]};
        AppendPadded(out, m, 2);
        out += "  ";
        AppendSquare(out, sq);
        out += "  ";
        AppendPadded(out, SquareNumber(sq), 2);
        out += ' ';
        out += LineEnd;
    }
    out += "The number of steps  = ";
    AppendNumber(out, State.StepCount);
    out += LineEnd;
    AddLine(out, "</pre>");
    AddLine(out,
            "<table  cellspacing=\"1\"  border=\"2\" bordercolor=\"#0000FF\" bgcolor=\"#0000FF\">");

    // Turns the path round, from move to square into square to move: PathCol[7] = 3 and PathRow[7]
    // = 4 put 7 into moveAt[3][4]. Index 0 stays unused in both directions, so columns and rows
    // keep their 1-based numbers.
    int moveAt[BoardSize + 1][BoardSize + 1] = {}; // [column][row]
    for (int m = 1; m <= SquareCount; ++m)
        moveAt[State.PathCol[m]][State.PathRow[m]] = m;

    // The colour flips after every cell and not at row ends; with five cells to a row that
    // comes out as a chequerboard.
    bool yellow = true;
    // HTML tables fill from the top, so the highest row goes first and row 1 ends up at the
    // bottom.
    for (int row = BoardSize; row >= 1; --row) {
        AddLine(out, "<tr>");
        for (int col = 1; col <= BoardSize; ++col) {
            out += "<td height=\"40\" width=\"40\" bgcolor=\"";
            out += yellow ? Yellow : Orange;
            out += "\"><center> ";
            AppendNumber(out, moveAt[col][row]);
            AddLine(out, " </center></td>");
            yellow = !yellow;
        }
        AddLine(out, "</tr>");
    }
    AddLine(out, "</table><br><br>");

    Append(out);
}

void HtmlReport::WriteTrailer(std::string_view startSquareText) {
    const int n = State.SolutionCount;
    std::string out;
    // One tour line takes 82 bytes: 3 for the number, 2 spaces, 25 squares of 3 and 2 for the line
    // end. The 256 is a starting allowance for the rest; the string grows if that is too little.
    out.reserve(256 + 82 * static_cast<std::size_t>(n));
    AddLine(out, "<pre>");
    AddLine(out, "<font face=\"Fixedsys\">");
    for (int k = 1; k <= n; ++k) {
        AppendPadded(out, k, 3);
        out += "  ";
        // Earlier tours are no longer in PathCol and PathRow, so each is read back from the
        // history at the step that completed it.
        const std::int32_t step = State.SolutionSteps[k];
        for (int m = 1; m <= SquareCount; ++m) {
            AppendSquare(out, State.StepHistory.At(step, m));
            out += ' ';
        }
        out += LineEnd;
    }
    AddLine(out, "</font>");
    AddLine(out, "<pre>"); // a second opening tag: the summary stays preformatted to the end
    out += "The first field :   ";
    out += startSquareText;
    AddLine(out, " <br>");
    if (n == 0) {
        AddLine(out, "There is no solution <br>");
    } else {
        out += "The number of solutions =  ";
        AppendNumber(out, n);
        out += LineEnd;
    }
    out += "The number of steps = ";
    AppendNumber(out, State.StepCount);
    AddLine(out, " <br>");
    out += "<a href=\"";
    out += HomePageUrl;
    AddLine(out, "\">knight5.example.org</a> — обход конём доски 5x5; вопросы и замечания: "
                 "knight5@example.org<br>");
    AddLine(out, "</body>");
    AddLine(out, "</html>");

    Append(out);
    if (held_) {
        // Moved out and reset before Close, so held_ is already empty if Close throws. This must
        // follow Append, which still needs held_ for its check.
        OutputFile report = std::move(*held_);
        held_.reset();
        report.Close(); // the header went through it: its delayed write errors show here
    }
}

} // namespace knight
