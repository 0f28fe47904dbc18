// The window as the run and the export see it: exactly the operations they use, nothing else.
// The main window implements it over its widgets, the command line over standard output; tests
// and the benchmarks use small fakes.
#pragma once

#include <string>
#include <string_view>

namespace knight {

class RunWindow {
public:
    enum class Grid { StringGrid1, StringGrid2 };
    enum class Box { Edit2, Edit3, Edit4 };
    enum class Timer { Timer1, Timer2 };

    virtual ~RunWindow() = default;

    // The start-square text in Edit1, as UTF-8.
    virtual std::string Edit1Text() const = 0;
    // Empties one cell; 0 <= col, row < 5.
    virtual void ClearGridCell(Grid grid, int col, int row) = 0;
    virtual void ClearMemo2() = 0;
    virtual void AddMemo2Line(std::string_view line) = 0;
    virtual void SetBoxText(Box box, std::string_view text) = 0;
    virtual void SetTimerEnabled(Timer timer, bool enabled) = 0;
    virtual void SetButton1Caption(std::string_view caption) = 0;
    virtual void SetButton1Visible(bool visible) = 0;
    virtual void SetButton1Enabled(bool enabled) = 0;
    virtual void SetButton2Caption(std::string_view caption) = 0;
};

} // namespace knight
