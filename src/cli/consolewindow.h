// The window of a run on the command line: the results list goes to a stream line by line as the
// run adds it, and a failed write is kept to be told at the end. Nothing else that a run shows
// has a place on a console; the export's outcome comes back from ExportAllMoves as a value.
#pragma once

#include "run/runwindow.h"

#include <cstdio>
#include <string>

namespace knight {

class ConsoleWindow : public RunWindow {
public:
    // `startSquare` stands where Edit1's text would; lines go to `out`, each ending in '\n'.
    ConsoleWindow(std::string startSquare, std::FILE* out);

    std::string Edit1Text() const override { return startSquare_; }
    void ClearGridCell(Grid, int, int) override {}
    // A console cannot take lines back. A run clears the list only before its first line, so
    // nothing printed is ever meant to go.
    void ClearMemo2() override {}
    void AddMemo2Line(std::string_view line) override;
    void SetBoxText(Box, std::string_view) override {}
    void SetTimerEnabled(Timer, bool) override {}
    void SetButton1Caption(std::string_view) override {}
    void SetButton1Visible(bool) override {}
    void SetButton1Enabled(bool) override {}
    void SetButton2Caption(std::string_view) override {}

    // The errno of the first line that could not be written, 0 while all went well.
    int WriteError() const { return writeError_; }

private:
    std::string startSquare_;
    std::FILE* out_;
    int writeError_ = 0;
};

} // namespace knight
