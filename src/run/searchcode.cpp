#include "searchcode.h"

#include <algorithm>

namespace knight {

namespace {

// The programs in code/, line for line. The first lines are the constants a class changes to
// search another board or from another square; the figures below name where they stand.

// code/search.py
constexpr std::string_view PythonLines[] = {
    "COLS = 5  # столбцы a, b, ...",
    "ROWS = 5",
    "START_COL = 1  # начальное поле: столбец (1 = a)",
    "START_ROW = 1  # и строка",
    "JUMPS = [(1, 2), (2, 1), (2, -1), (1, -2),",
    "         (-1, -2), (-2, -1), (-2, 1), (-1, 2)]",
    "board = [[0] * (ROWS + 1) for _ in range(COLS + 1)]",
    "steps = 0",
    "tours = 0",
    "",
    "",
    "def visit(col, row, number):",
    "    global steps, tours",
    "    board[col][row] = number",
    "    steps += 1",
    "    if number == COLS * ROWS:",
    "        tours += 1",
    "    for dc, dr in JUMPS:",
    "        c, r = col + dc, row + dr",
    "        if 1 <= c <= COLS and 1 <= r <= ROWS and board[c][r] == 0:",
    "            visit(c, r, number + 1)",
    "    board[col][row] = 0",
    "    steps += 1",
    "",
    "",
    "visit(START_COL, START_ROW, 1)",
    "print(f\"шагов: {steps}, маршрутов: {tours}\")",
};

constexpr CodeFigureAt PythonFigures[] = {
    {0, CodeFigure::Columns, "5"},
    {1, CodeFigure::Rows, "5"},
    {2, CodeFigure::StartColumn, "1"},
    {3, CodeFigure::StartRow, "1"},
};

// code/search.pas
constexpr std::string_view PascalLines[] = {
    "program KnightTour;",
    "const",
    "  COLS = 5;  { столбцы a, b, ... }",
    "  ROWS = 5;",
    "  START_COL = 1;  { начальное поле: столбец (1 = a) }",
    "  START_ROW = 1;  { и строка }",
    "  DC: array[1..8] of integer = (1, 2, 2, 1, -1, -2, -2, -1);",
    "  DR: array[1..8] of integer = (2, 1, -1, -2, -2, -1, 1, 2);",
    "var",
    "  board: array[1..COLS, 1..ROWS] of integer;",
    "  steps, tours: longint;",
    "",
    "procedure Visit(col, row, number: integer);",
    "var jump, c, r: integer;",
    "begin",
    "  board[col, row] := number;",
    "  steps := steps + 1;",
    "  if number = COLS * ROWS then",
    "    tours := tours + 1;",
    "  for jump := 1 to 8 do",
    "  begin",
    "    c := col + DC[jump]; r := row + DR[jump];",
    "    if (c >= 1) and (c <= COLS) and (r >= 1) and (r <= ROWS) then",
    "      if board[c, r] = 0 then",
    "        Visit(c, r, number + 1);",
    "  end;",
    "  board[col, row] := 0;",
    "  steps := steps + 1;",
    "end;",
    "",
    "begin",
    "  Visit(START_COL, START_ROW, 1);",
    "  writeln('шагов: ', steps, ', маршрутов: ', tours);",
    "end.",
};

constexpr CodeFigureAt PascalFigures[] = {
    {2, CodeFigure::Columns, "5"},
    {3, CodeFigure::Rows, "5"},
    {4, CodeFigure::StartColumn, "1"},
    {5, CodeFigure::StartRow, "1"},
};

// code/search.cpp
constexpr std::string_view CppLines[] = {
    "#include <iostream>",
    "",
    "const int COLS = 5;  // столбцы a, b, ...",
    "const int ROWS = 5;",
    "const int START_COL = 1;  // начальное поле: столбец (1 = a)",
    "const int START_ROW = 1;  // и строка",
    "const int JUMPS[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2},",
    "                         {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};",
    "int board[COLS + 1][ROWS + 1];",
    "long steps = 0;",
    "long tours = 0;",
    "",
    "void visit(int col, int row, int number) {",
    "    board[col][row] = number;",
    "    steps++;",
    "    if (number == COLS * ROWS)",
    "        tours++;",
    "    for (const auto& jump : JUMPS) {",
    "        int c = col + jump[0], r = row + jump[1];",
    "        if (c >= 1 && c <= COLS && r >= 1 && r <= ROWS && board[c][r] == 0)",
    "            visit(c, r, number + 1);",
    "    }",
    "    board[col][row] = 0;",
    "    steps++;",
    "}",
    "",
    "int main() {",
    "    visit(START_COL, START_ROW, 1);",
    "    std::cout << \"шагов: \" << steps << \", маршрутов: \" << tours << \"\\n\";",
    "}",
};

constexpr CodeFigureAt CppFigures[] = {
    {2, CodeFigure::Columns, "5"},
    {3, CodeFigure::Rows, "5"},
    {4, CodeFigure::StartColumn, "1"},
    {5, CodeFigure::StartRow, "1"},
};

// What the window relies on in a table: each CodeLine has a line of its own, in the order the
// procedure runs them, and every figure stands in its line; the loop's line holds none, since
// the window writes its note beside it.
constexpr bool WellFormed(const SearchCodeLanguage& language) {
    for (std::size_t i = 0; i < SearchCodeLineCount; ++i) {
        if (language.lineOf[i] >= language.lines.size())
            return false;
        if (i > 0 && language.lineOf[i] <= language.lineOf[i - 1])
            return false;
    }
    for (const CodeFigureAt& at : language.figures) {
        if (at.line >= language.lines.size() || at.text.empty() ||
            language.lines[at.line].find(at.text) == std::string_view::npos ||
            at.line == language.Line(CodeLine::Loop))
            return false;
    }
    return true;
}

int FigureFor(CodeFigure figure, BoardShape board, Square start) {
    switch (figure) {
    case CodeFigure::Squares:
        return board.Squares();
    case CodeFigure::Columns:
        return board.cols;
    case CodeFigure::Rows:
        return board.rows;
    case CodeFigure::StartColumn:
        return start.col;
    case CodeFigure::StartRow:
        return start.row;
    }
    return 0;
}

} // namespace

constexpr SearchCodeLanguage PythonCode{
    "Python",     "python", "search.py", PythonLines, {11, 13, 15, 16, 17, 18, 19, 20, 21},
    PythonFigures};
constexpr SearchCodeLanguage PascalCode{
    "Pascal",     "pascal", "search.pas", PascalLines, {12, 15, 17, 18, 19, 21, 22, 24, 26},
    PascalFigures};
constexpr SearchCodeLanguage CppCode{
    "C++", "cpp", "search.cpp", CppLines, {12, 13, 15, 16, 17, 18, 19, 20, 22}, CppFigures};

static_assert(WellFormed(PseudoCode));
static_assert(WellFormed(PythonCode));
static_assert(WellFormed(PascalCode));
static_assert(WellFormed(CppCode));

CodeStep CodeAt(const StepExplanation& e) {
    // The loop counts the jumps in the order it tries them: its jump is the next one's place.
    const Onward onward = OnwardFrom(e);
    const int next = onward.plan.Place(onward.next);
    if (e.kind == StepExplanation::Kind::Retreat)
        return {CodeLine::ClearAndReturn, next};
    return {e.move == e.board.Squares() ? CodeLine::RecordTour : CodeLine::Enter, next};
}

bool SearchCodeLanguage::Varies(std::size_t index) const {
    return std::any_of(figures.begin(), figures.end(),
                       [index](const CodeFigureAt& at) { return at.line == index; });
}

std::string SearchCodeLanguage::LineFor(std::size_t index, BoardShape board, Square start) const {
    std::string text(lines[index]);
    // Each figure is replaced where the table has it: one written before it in the same line
    // may have grown or shrunk the text, so the later ones are found in what is left.
    std::size_t from = 0;
    for (const CodeFigureAt& at : figures) {
        if (at.line != index)
            continue;
        const std::size_t found = text.find(at.text, from);
        if (found == std::string::npos)
            continue;
        const std::string value = std::to_string(FigureFor(at.figure, board, start));
        text.replace(found, at.text.size(), value);
        from = found + value.size();
    }
    return text;
}

const SearchCodeLanguage& SearchCodeLanguageOf(std::string_view key) {
    for (const SearchCodeLanguage* language : SearchCodeLanguages)
        if (language->key == key)
            return *language;
    return *SearchCodeLanguages[0];
}

std::string SearchCodeLineFor(CodeLine line, BoardShape board) {
    return PseudoCode.LineFor(PseudoCode.Line(line), board);
}

} // namespace knight
