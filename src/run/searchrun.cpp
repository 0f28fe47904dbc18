#include "searchrun.h"

#include "engine/search.h"
#include "filenames.h"
#include "report/textformat.h"
#include "showntext.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace knight {

namespace {

// The most a refusal shows of the rejected text. The standard error report cannot wrap a run of
// codes, which has no space in it, so a longer excerpt would be cut off at the edge of the
// message box.
constexpr std::size_t ShownTextLimit = 40;

// Where the tours of the running search go.
struct SolutionTarget {
    RunWindow& window;
    HtmlReport& report;
};

void WriteSolutionThunk(void* target) {
    const SolutionTarget& t = *static_cast<const SolutionTarget*>(target);
    WriteSolution(t.window, t.report);
}

// Keeps the engine's solution callback pointed at this run's window and report for exactly as
// long as the search runs, also when a report failure ends it early.
class SolutionCallbackScope {
public:
    explicit SolutionCallbackScope(SolutionTarget& target) {
        SetSolutionCallback(&WriteSolutionThunk, &target);
    }
    ~SolutionCallbackScope() { SetSolutionCallback(nullptr, nullptr); }
    SolutionCallbackScope(const SolutionCallbackScope&) = delete;
    SolutionCallbackScope& operator=(const SolutionCallbackScope&) = delete;
};

} // namespace

StartSquareError::StartSquareError(std::string_view text)
    : std::runtime_error("«" + ShownText(text, ShownTextLimit) +
                         "» — не начальное поле. Введите букву от a до e и цифру от 1 до 5, "
                         "например a1.") {
}

std::optional<Square> ParseStartSquare(std::string_view text) {
    if (text.size() != 2 || text[0] < 'a' || text[0] > 'a' + BoardSize - 1 || text[1] < '1' ||
        text[1] > '0' + BoardSize)
        return std::nullopt;
    return Square{static_cast<std::uint8_t>(text[0] - 'a' + 1),
                  static_cast<std::uint8_t>(text[1] - '0')};
}

void RunSearch(RunWindow& window, StepsKept kept) {
    ResetAll(window);
    const std::string text = window.Edit1Text();
    SetUpSearch(text, kept);
    // The report stays locked from its header to its trailer. A run that a failure ends early
    // lets go of it here too, or the next run, here or in another window, would find it taken.
    HtmlReport report = BeginReport(text);
    // Memo2 stays empty until the search finds a tour: the results list starts with it.
    {
        SolutionTarget target{window, report};
        SolutionCallbackScope callback(target);
        kept == StepsKept::Every ? ExtendPath(1) : ExtendPathKeepingTours(1);
    }
    FinishRun(window, report);
}

void ResetAll(RunWindow& window) {
    State.RunFinished = false;
    std::fill(&State.SolutionSteps[1], &State.SolutionSteps[1] + State.SolutionCount, 0);
    State.SolutionCount = 0;
    State.StepCount = 0;
    State.ShownSolution = 0;
    State.ReplayStep = 0;

    for (const auto grid : {RunWindow::Grid::StringGrid1, RunWindow::Grid::StringGrid2})
        for (int col = 0; col < BoardSize; ++col)
            for (int row = 0; row < BoardSize; ++row)
                window.ClearGridCell(grid, col, row);
    window.ClearMemo2();
    window.SetBoxText(RunWindow::Box::Edit2, "");
    window.SetBoxText(RunWindow::Box::Edit3, "");
    window.SetBoxText(RunWindow::Box::Edit4, "");
    window.SetTimerEnabled(RunWindow::Timer::Timer1, false);
    window.SetTimerEnabled(RunWindow::Timer::Timer2, false);
    window.SetButton1Caption("");
    window.SetButton1Visible(false);
}

void SetUpSearch(std::string_view text, StepsKept kept) {
    const std::optional<Square> start = ParseStartSquare(text);
    if (!start)
        throw StartSquareError(text);
    // Before the report is begun, so that memory refused leaves no report half written.
    State.StepHistory.Reserve(kept);

    State.RunFinished = false;
    std::memset(State.PathCol, 0, sizeof State.PathCol);
    std::memset(State.PathRow, 0, sizeof State.PathRow);
    std::memset(State.Visited, 0, sizeof State.Visited);
    State.PathCol[1] = start->col;
    State.PathRow[1] = start->row;
    State.Visited[start->col][start->row] = 1;
}

HtmlReport BeginReport(std::string_view text) {
    State.ReportFileName = ReportFileNameOf(text);
    return HtmlReport(State.ReportFileName);
}

void WriteSolution(RunWindow& window, HtmlReport& report) {
    report.AppendSolution();

    std::string line;
    line.reserve(128);
    for (int m = 1; m <= SquareCount; ++m) {
        AppendSquare(line, {State.PathCol[m], State.PathRow[m]});
        line += "  ";
    }
    line += " решение  ";
    AppendPadded(line, State.SolutionCount, 2);
    line += ' ';
    window.AddMemo2Line(line);
}

void FinishRun(RunWindow& window, HtmlReport& report) {
    report.WriteTrailer(window.Edit1Text());

    std::string line = "Сделано пробных ходов конём ";
    AppendNumber(line, State.StepCount);
    window.AddMemo2Line(line);
    if (State.SolutionCount == 0) {
        window.AddMemo2Line("Решений нет");
    } else {
        line = "Найдено решений ";
        AppendNumber(line, State.SolutionCount);
        window.AddMemo2Line(line);
    }
    window.AddMemo2Line("Результат выведен в файл " + State.ReportFileName);

    window.SetButton1Caption(Button1ExportCaption);
    window.SetButton1Visible(true);
    window.SetButton1Enabled(true);
    State.ShownSolution = 0;
    State.ReplayStep = 0;
    if (State.SolutionCount > 0)
        window.SetTimerEnabled(RunWindow::Timer::Timer1, true);
    window.SetButton2Caption(Button2StopCaption);
    window.SetTimerEnabled(RunWindow::Timer::Timer2, true);
    State.RunFinished = true;
}

bool HasFinishedRun() {
    return State.RunFinished;
}

} // namespace knight
