// A window that only remembers what the run did to it, for tests of the run and the export.
#pragma once

#include "run/runwindow.h"

#include <functional>
#include <string>
#include <vector>

namespace knight::testing {

class RecordingWindow : public RunWindow {
public:
    std::string edit1;
    std::string grid[2][5][5]; // [grid][col][row]
    std::vector<std::string> memo2;
    std::string box[3]; // Edit2, Edit3, Edit4
    bool timer[2] = {false, false};
    std::string button1Caption;
    bool button1Visible = false;
    bool button1Enabled = false;
    std::string button2Caption = "Стоп";
    // Called after each line is added to Memo2, to act in the middle of a run.
    std::function<void(const std::string&)> onMemo2Line;

    explicit RecordingWindow(std::string startText = "") : edit1(std::move(startText)) {}

    // Puts something in every display, so that a test can see ResetAll empty them.
    void FillDisplays() {
        for (auto& g : grid)
            for (auto& col : g)
                for (auto& cell : col)
                    cell.assign(1, 'x'); // = "x" draws a false -Wrestrict from GCC 12 at -O3
        memo2 = {"old line"};
        for (auto& b : box)
            b = "old";
        timer[0] = timer[1] = true;
        button1Caption = "old caption";
        button1Visible = button1Enabled = true;
    }

    std::string Edit1Text() const override { return edit1; }
    void ClearGridCell(Grid g, int col, int row) override {
        grid[static_cast<int>(g)][col][row].clear();
    }
    void ClearMemo2() override { memo2.clear(); }
    void AddMemo2Line(std::string_view line) override {
        memo2.emplace_back(line);
        if (onMemo2Line)
            onMemo2Line(memo2.back());
    }
    void SetBoxText(Box b, std::string_view text) override { box[static_cast<int>(b)] = text; }
    void SetTimerEnabled(Timer t, bool on) override { timer[static_cast<int>(t)] = on; }
    void SetButton1Caption(std::string_view c) override { button1Caption = c; }
    void SetButton1Visible(bool v) override { button1Visible = v; }
    void SetButton1Enabled(bool e) override { button1Enabled = e; }
    void SetButton2Caption(std::string_view c) override { button2Caption = c; }
};

} // namespace knight::testing
