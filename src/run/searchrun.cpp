#include "searchrun.h"

#include "engine/runstate.h"
#include "engine/search.h"
#include "report/htmlreport.h"
#include "report/textformat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace knight {

namespace {

// The most a refusal shows of the rejected text, in characters as shown: a character written as
// its code takes the code's length. The standard error report cannot wrap a run of codes, which
// has no space in it, so a longer excerpt would be cut off at the edge of the message box.
constexpr std::size_t ShownTextLimit = 40;

constexpr char32_t ReplacementCharacter = 0xFFFD;

// The character at the start of `text` (not empty) and its length in bytes. Bytes that are not
// well-formed UTF-8 read as U+FFFD, one for each broken sequence as far as it went, as Qt and
// browsers read them.
std::pair<char32_t, std::size_t> DecodeCharacter(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    // The range of the second byte narrows for leads that could encode too long a form, a
    // surrogate or a code beyond U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return {ReplacementCharacter, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        if (next < low || next > high)
            return {ReplacementCharacter, i};
        code = code << 6 | (next & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {code, length};
}

// The rejected text as the message shows it, so that what the user sees between the quotes is
// exactly what was refused: printable ASCII as it is, every other character as its code,
// <U+0430>, so that a right-to-left override cannot turn the message round and an invisible or
// look-alike character cannot pass for a square. '<' and '&' are written as codes too: each '<'
// then starts a code, and a message box that guesses at HTML never takes the text for it. What
// does not fit into ShownTextLimit is left out, a code whole, and the excerpt then ends in "…",
// which cannot come from the text: a typed "…" shows as <U+2026>.
std::string Excerpt(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const auto [code, length] = DecodeCharacter(text);
        char written[16] = {static_cast<char>(code), '\0'};
        if (code < 0x20 || code > 0x7E || code == '<' || code == '&')
            std::snprintf(written, sizeof written, "<U+%04X>", static_cast<unsigned>(code));
        if (out.size() + std::strlen(written) > ShownTextLimit)
            break;
        out += written;
        text.remove_prefix(length);
    }
    if (!text.empty())
        out += "…";
    return out;
}

void WriteSolutionThunk(void* window) {
    WriteSolution(*static_cast<RunWindow*>(window));
}

// Keeps the engine's solution callback pointed at this run's window for exactly as long as the
// search runs, also when a report failure ends it early.
class SolutionCallbackScope {
public:
    explicit SolutionCallbackScope(RunWindow& window) {
        SetSolutionCallback(&WriteSolutionThunk, &window);
    }
    ~SolutionCallbackScope() { SetSolutionCallback(nullptr, nullptr); }
    SolutionCallbackScope(const SolutionCallbackScope&) = delete;
    SolutionCallbackScope& operator=(const SolutionCallbackScope&) = delete;
};

} // namespace

StartSquareError::StartSquareError(std::string_view text)
    : std::runtime_error("«" + Excerpt(text) +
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

void RunSearch(RunWindow& window) {
    // The report stays locked from its header to its trailer. A run that a failure ends early
    // must let go of it too, or the next run, here or in another window, would find it taken.
    struct ReportRelease {
        ~ReportRelease() { ReleaseReport(); }
    } releaseReport;
    ResetAll(window);
    BeginRun(window);
    State.Visited[State.PathCol[1]][State.PathRow[1]] = 1;
    {
        SolutionCallbackScope callback(window);
        ExtendPath(1);
    }
    FinishRun(window);
}

void ResetAll(RunWindow& window) {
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

void BeginRun(RunWindow& window) {
    const std::string text = window.Edit1Text();
    const std::optional<Square> start = ParseStartSquare(text);
    if (!start)
        throw StartSquareError(text);

    std::memset(State.PathCol, 0, sizeof State.PathCol);
    std::memset(State.PathRow, 0, sizeof State.PathRow);
    std::memset(State.Visited, 0, sizeof State.Visited);
    State.PathCol[1] = start->col;
    State.PathRow[1] = start->row;

    State.ReportFileName = "knight" + std::to_string(BoardSize) + text + "pr.htm";
    WriteReportHeader();
    // Memo2 stays empty: the results list starts with the first tour.
}

void WriteSolution(RunWindow& window) {
    AppendReportSolution();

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

void FinishRun(RunWindow& window) {
    WriteReportTrailer(window.Edit1Text());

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
}

} // namespace knight
