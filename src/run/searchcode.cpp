/*
 * Holds the search as complete, printable programs in several languages and adapts their text to a
 * given run. Each program is an array of lines with two index tables beside it: one says where the
 * nine steps of the procedure stand, the other which numbers or words in the lines follow the
 * board, the start square or the strategy. LineFor copies a line and writes the run's values over
 * those places, and StrategyProgram uses it to build a variant with the rule and jump order
 * already filled in. CodeAt works from the other side and turns a recorded step into the procedure
 * line it carries out. The indexes are plain numbers counted from 0, so adding or removing a
 * program line means recounting both tables.
 */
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

// These indexes equal the Pascal ones only because both programs happen to have two lines before
// COLS. Each table is counted from its own program and must be changed on its own.
constexpr CodeFigureAt CppFigures[] = {
    {2, CodeFigure::Columns, "5"},
    {3, CodeFigure::Rows, "5"},
    {4, CodeFigure::StartColumn, "1"},
    {5, CodeFigure::StartRow, "1"},
};

// The same programs with the strategies: the rule and the order of the jumps are constants too,
// beside the board's, and each program makes the steps of SearchWithStrategy for them.

// code/strategy.txt
constexpr std::string_view PseudoStrategyLines[] = {
    "ПРАВИЛО = по порядку  (по порядку, Варнсдорф или отсечение)",
    "ПОРЯДОК = 1, 2, 3, 4, 5, 6, 7, 8",
    "Ход(поле, номер):",
    "    поставить коня на поле, написать на нём номер",
    "    если номер = 25:",
    "        записать решение",
    "    для прыжка из Прыжки(поле):",
    "        цель ← поле + прыжок",
    "        если цель на доске, свободна и не Отсечь(цель, номер):",
    "            Ход(цель, номер + 1)",
    "    стереть номер с поля и вернуться",
    "Прыжки(поле): все восемь в порядке ПОРЯДОК, а если",
    "    ПРАВИЛО = Варнсдорф, сначала те, с чьей цели дальше",
    "    меньше всего прыжков на свободные поля",
    "Отсечь(цель, номер): если ПРАВИЛО = отсечение и номер + 1 < 25,",
    "    то да, когда с конём на цели есть свободное поле без входа",
    "    или два свободных поля с одним входом каждое",
};

constexpr CodeFigureAt PseudoStrategyFigures[] = {
    {0, CodeFigure::Rule, "по порядку"},
    {1, CodeFigure::Order, "1, 2, 3, 4, 5, 6, 7, 8"},
    {4, CodeFigure::Squares, "25"},
    {14, CodeFigure::Squares, "25"},
};

// code/strategy.py
constexpr std::string_view PythonStrategyLines[] = {
    "COLS = 5  # столбцы a, b, ...",
    "ROWS = 5",
    "START_COL = 1  # начальное поле: столбец (1 = a)",
    "START_ROW = 1  # и строка",
    "BY_ORDER, WARNSDORFF, CUT = 0, 1, 2",
    "RULE = BY_ORDER  # по ORDER, по правилу Варнсдорфа или с отсечением",
    "ORDER = [1, 2, 3, 4, 5, 6, 7, 8]  # в каком порядке пробовать прыжки",
    "JUMPS = [(1, 2), (2, 1), (2, -1), (1, -2),",
    "         (-1, -2), (-2, -1), (-2, 1), (-1, 2)]",
    "board = [[0] * (ROWS + 1) for _ in range(COLS + 1)]",
    "steps = 0",
    "tours = 0",
    "",
    "",
    "def free(c, r):",
    "    return 1 <= c <= COLS and 1 <= r <= ROWS and board[c][r] == 0",
    "",
    "",
    "def onward(c, r):",
    "    return sum(free(c + dc, r + dr) for dc, dr in JUMPS)",
    "",
    "",
    "def jumps_from(col, row):",
    "    jumps = [JUMPS[j - 1] for j in ORDER]",
    "    if RULE == WARNSDORFF:  # меньше всего прыжков дальше — раньше",
    "        jumps.sort(key=lambda d: onward(col + d[0], row + d[1])",
    "                   if free(col + d[0], row + d[1]) else 9)",
    "    return jumps",
    "",
    "",
    "def hopeless(col, row):  # поле без входа или два поля с одним входом",
    "    single = 0",
    "    for c in range(1, COLS + 1):",
    "        for r in range(1, ROWS + 1):",
    "            if board[c][r] == 0:",
    "                ways = onward(c, r)",
    "                ways += sum((c + dc, r + dr) == (col, row) for dc, dr in JUMPS)",
    "                if ways == 0:",
    "                    return True",
    "                single += ways == 1",
    "    return single > 1",
    "",
    "",
    "def cut_off(c, r, number):",
    "    if RULE != CUT or number + 1 == COLS * ROWS:",
    "        return False",
    "    board[c][r] = number + 1",
    "    result = hopeless(c, r)",
    "    board[c][r] = 0",
    "    return result",
    "",
    "",
    "def visit(col, row, number):",
    "    global steps, tours",
    "    board[col][row] = number",
    "    steps += 1",
    "    if number == COLS * ROWS:",
    "        tours += 1",
    "    for dc, dr in jumps_from(col, row):",
    "        c, r = col + dc, row + dr",
    "        if free(c, r) and not cut_off(c, r, number):",
    "            visit(c, r, number + 1)",
    "    board[col][row] = 0",
    "    steps += 1",
    "",
    "",
    "visit(START_COL, START_ROW, 1)",
    "print(f\"шагов: {steps}, маршрутов: {tours}\")",
};

constexpr CodeFigureAt PythonStrategyFigures[] = {
    {0, CodeFigure::Columns, "5"},     {1, CodeFigure::Rows, "5"},
    {2, CodeFigure::StartColumn, "1"}, {3, CodeFigure::StartRow, "1"},
    {5, CodeFigure::Rule, "BY_ORDER"}, {6, CodeFigure::Order, "1, 2, 3, 4, 5, 6, 7, 8"},
};

// code/strategy.pas
constexpr std::string_view PascalStrategyLines[] = {
    "program KnightStrategy;",
    "const",
    "  COLS = 5;  { столбцы a, b, ... }",
    "  ROWS = 5;",
    "  START_COL = 1;  { начальное поле: столбец (1 = a) }",
    "  START_ROW = 1;  { и строка }",
    "  BY_ORDER = 0; WARNSDORFF = 1; CUT = 2;",
    "  RULE: integer = BY_ORDER;  { по ORDER, по правилу Варнсдорфа или с отсечением }",
    "  ORDER: array[1..8] of integer = (1, 2, 3, 4, 5, 6, 7, 8);",
    "  DC: array[1..8] of integer = (1, 2, 2, 1, -1, -2, -2, -1);",
    "  DR: array[1..8] of integer = (2, 1, -1, -2, -2, -1, 1, 2);",
    "type",
    "  TJumps = array[1..8] of integer;",
    "var",
    "  board: array[1..COLS, 1..ROWS] of integer;",
    "  steps, tours: longint;",
    "",
    "function Free(c, r: integer): boolean;",
    "begin",
    "  if (c >= 1) and (c <= COLS) and (r >= 1) and (r <= ROWS) then",
    "    Free := board[c, r] = 0",
    "  else",
    "    Free := false;",
    "end;",
    "",
    "function Onward(c, r: integer): integer;",
    "var j, n: integer;",
    "begin",
    "  n := 0;",
    "  for j := 1 to 8 do",
    "    if Free(c + DC[j], r + DR[j]) then",
    "      n := n + 1;",
    "  Onward := n;",
    "end;",
    "",
    "procedure JumpsFrom(col, row: integer; var jumps: TJumps);",
    "var i, k, j, n: integer; key: TJumps;",
    "begin",
    "  for i := 1 to 8 do",
    "  begin",
    "    jumps[i] := ORDER[i];",
    "    key[i] := 0;",
    "    if RULE = WARNSDORFF then  { меньше всего прыжков дальше — раньше }",
    "      if Free(col + DC[jumps[i]], row + DR[jumps[i]]) then",
    "        key[i] := Onward(col + DC[jumps[i]], row + DR[jumps[i]])",
    "      else",
    "        key[i] := 9;",
    "  end;",
    "  for i := 2 to 8 do  { вставками: при равенстве — в порядке ORDER }",
    "  begin",
    "    j := jumps[i]; n := key[i]; k := i - 1;",
    "    while (k >= 1) and (key[k] > n) do",
    "    begin",
    "      jumps[k + 1] := jumps[k]; key[k + 1] := key[k]; k := k - 1;",
    "    end;",
    "    jumps[k + 1] := j; key[k + 1] := n;",
    "  end;",
    "end;",
    "",
    "function Hopeless(col, row: integer): boolean;  { поле без входа или два с одним }",
    "var c, r, j, ways, single: integer;",
    "begin",
    "  Hopeless := false;",
    "  single := 0;",
    "  for c := 1 to COLS do",
    "    for r := 1 to ROWS do",
    "      if board[c, r] = 0 then",
    "      begin",
    "        ways := Onward(c, r);",
    "        for j := 1 to 8 do",
    "          if (c + DC[j] = col) and (r + DR[j] = row) then",
    "            ways := ways + 1;",
    "        if ways = 0 then",
    "          Hopeless := true;",
    "        if ways = 1 then",
    "          single := single + 1;",
    "      end;",
    "  if single > 1 then",
    "    Hopeless := true;",
    "end;",
    "",
    "function CutOff(c, r, number: integer): boolean;",
    "begin",
    "  CutOff := false;",
    "  if (RULE = CUT) and (number + 1 < COLS * ROWS) then",
    "  begin",
    "    board[c, r] := number + 1;",
    "    CutOff := Hopeless(c, r);",
    "    board[c, r] := 0;",
    "  end;",
    "end;",
    "",
    "procedure Visit(col, row, number: integer);",
    "var i, c, r: integer; jumps: TJumps;",
    "begin",
    "  board[col, row] := number;",
    "  steps := steps + 1;",
    "  if number = COLS * ROWS then",
    "    tours := tours + 1;",
    "  JumpsFrom(col, row, jumps);",
    "  for i := 1 to 8 do",
    "  begin",
    "    c := col + DC[jumps[i]]; r := row + DR[jumps[i]];",
    "    if Free(c, r) then",
    "      if not CutOff(c, r, number) then",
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

constexpr CodeFigureAt PascalStrategyFigures[] = {
    {2, CodeFigure::Columns, "5"},     {3, CodeFigure::Rows, "5"},
    {4, CodeFigure::StartColumn, "1"}, {5, CodeFigure::StartRow, "1"},
    {7, CodeFigure::Rule, "BY_ORDER"}, {8, CodeFigure::Order, "1, 2, 3, 4, 5, 6, 7, 8"},
};

// code/strategy.cpp
constexpr std::string_view CppStrategyLines[] = {
    "#include <algorithm>",
    "#include <iostream>",
    "",
    "const int COLS = 5;  // столбцы a, b, ...",
    "const int ROWS = 5;",
    "const int START_COL = 1;  // начальное поле: столбец (1 = a)",
    "const int START_ROW = 1;  // и строка",
    "enum Rule { BY_ORDER, WARNSDORFF, CUT };",
    "const Rule RULE = BY_ORDER;  // по ORDER, по правилу Варнсдорфа или с отсечением",
    "const int ORDER[8] = {1, 2, 3, 4, 5, 6, 7, 8};  // в каком порядке пробовать прыжки",
    "const int JUMPS[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2},",
    "                         {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};",
    "int board[COLS + 1][ROWS + 1];",
    "long steps = 0;",
    "long tours = 0;",
    "",
    "bool isFree(int c, int r) {",
    "    return c >= 1 && c <= COLS && r >= 1 && r <= ROWS && board[c][r] == 0;",
    "}",
    "",
    "int onward(int c, int r) {",
    "    int n = 0;",
    "    for (const auto& jump : JUMPS)",
    "        n += isFree(c + jump[0], r + jump[1]);",
    "    return n;",
    "}",
    "",
    "void jumpsFrom(int col, int row, int jumps[8]) {",
    "    int key[8];",
    "    for (int j = 0; j < 8; j++) {",
    "        jumps[j] = ORDER[j] - 1;",
    "        int c = col + JUMPS[j][0], r = row + JUMPS[j][1];",
    "        key[j] = isFree(c, r) ? onward(c, r) : 9;",
    "    }",
    "    if (RULE == WARNSDORFF)  // меньше всего прыжков дальше — раньше",
    "        std::stable_sort(jumps, jumps + 8, [&key](int a, int b) { return key[a] < key[b]; });",
    "}",
    "",
    "bool hopeless(int col, int row) {  // поле без входа или два поля с одним входом",
    "    int single = 0;",
    "    for (int c = 1; c <= COLS; c++)",
    "        for (int r = 1; r <= ROWS; r++)",
    "            if (board[c][r] == 0) {",
    "                int ways = onward(c, r);",
    "                for (const auto& jump : JUMPS)",
    "                    ways += c + jump[0] == col && r + jump[1] == row;",
    "                if (ways == 0)",
    "                    return true;",
    "                single += ways == 1;",
    "            }",
    "    return single > 1;",
    "}",
    "",
    "bool cutOff(int c, int r, int number) {",
    "    if (RULE != CUT || number + 1 == COLS * ROWS)",
    "        return false;",
    "    board[c][r] = number + 1;",
    "    bool result = hopeless(c, r);",
    "    board[c][r] = 0;",
    "    return result;",
    "}",
    "",
    "void visit(int col, int row, int number) {",
    "    board[col][row] = number;",
    "    steps++;",
    "    if (number == COLS * ROWS)",
    "        tours++;",
    "    int jumps[8];",
    "    jumpsFrom(col, row, jumps);",
    "    for (int jump : jumps) {",
    "        int c = col + JUMPS[jump][0], r = row + JUMPS[jump][1];",
    "        if (isFree(c, r) && !cutOff(c, r, number))",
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

constexpr CodeFigureAt CppStrategyFigures[] = {
    {3, CodeFigure::Columns, "5"},     {4, CodeFigure::Rows, "5"},
    {5, CodeFigure::StartColumn, "1"}, {6, CodeFigure::StartRow, "1"},
    {8, CodeFigure::Rule, "BY_ORDER"}, {9, CodeFigure::Order, "1, 2, 3, 4, 5, 6, 7, 8"},
};

// What the window relies on in a table: each CodeLine has a line of its own, in the order the
// procedure runs them, and every figure stands in its line; the loop's line holds none, since
// the window writes its note beside it.
constexpr bool WellFormed(const SearchCodeLanguage& language) {
    // Checks all nine entries of lineOf, from Header to ClearAndReturn. The function is constexpr
    // so that the static_asserts below can run it during compilation.
    for (std::size_t i = 0; i < SearchCodeLineCount; ++i) {
        // An index equal to the number of lines is already out of range, since lines count from 0.
        if (language.lineOf[i] >= language.lines.size())
            return false;
        // Strictly rising indexes also rule out two steps sharing a line: 11, 13, 13 fails at the
        // third entry. The first entry has no predecessor, hence the test on i.
        if (i > 0 && language.lineOf[i] <= language.lineOf[i - 1])
            return false;
    }
    for (const CodeFigureAt& at : language.figures) {
        // The order of the tests matters: the range is checked before the line is read. Empty text
        // is refused on its own because find reports it at once in every string, and LineFor would
        // then insert a value without replacing anything.
        if (at.line >= language.lines.size() || at.text.empty() ||
            language.lines[at.line].find(at.text) == std::string_view::npos ||
            at.line == language.Line(CodeLine::Loop))
            return false;
    }
    return true;
}

// Gives the numeric figures only. LineFor sends Rule and Order to StrategyFigure, because those
// are written as words or as a list.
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
    // Listed instead of covered by a default, so that a compiler which warns about unhandled
    // enumerators points here when CodeFigure gains a value.
    case CodeFigure::Rule:
    case CodeFigure::Order:
        break;
    }
    // Reached for Rule and Order, which have no single number; LineFor does not ask for them here.
    return 0;
}

// Expects Rule or Order: whatever is not Rule is written as the order. For Rule the language must
// have its rule names filled in, as the four strategy programs do; the plain programs leave them
// empty and have no such figure.
std::string StrategyFigure(const SearchCodeLanguage& language, CodeFigure figure,
                           const CodeStrategy& strategy) {
    if (figure == CodeFigure::Rule) {
        // The positions follow the order of SearchCodeLanguage::rules: by order, Warnsdorff, cut.
        // Any other rule falls to 0, so the fixed order and the class's own order share one name
        // and differ only in the ORDER list.
        const std::size_t rule = strategy.rule == JumpPlan::Rule::Warnsdorff ? 1
                                 : strategy.rule == JumpPlan::Rule::Cut      ? 2
                                                                             : 0;
        return std::string(language.rules[rule]);
    }
    std::string order;
    // The separator goes before each number but the first, giving the same comma and space as the
    // tables: 3, 1, 2 and so on. to_string takes the byte as an int, so 3 comes out as the digit
    // and not as a character code.
    for (const std::uint8_t j : strategy.order)
        order += (order.empty() ? "" : ", ") + std::to_string(j);
    return order;
}

} // namespace

// Shared by the Python, Pascal and C++ programs, which all define these three identifiers. The
// words are pasted into code that a class runs, so they must match the definitions in the programs
// letter for letter, and their order must match the positions StrategyFigure picks.
constexpr std::array<std::string_view, 3> ProgramRules{"BY_ORDER", "WARNSDORFF", "CUT"};

constexpr SearchCodeLanguage PseudoStrategyCode{"Псевдокод",
                                                "pseudocode-strategy",
                                                "strategy.txt",
                                                PseudoStrategyLines,
                                                {2, 3, 4, 5, 6, 7, 8, 9, 10},
                                                PseudoStrategyFigures,
                                                {"по порядку", "Варнсдорф", "отсечение"}};
constexpr SearchCodeLanguage PythonStrategyCode{"Python",
                                                "python-strategy",
                                                "strategy.py",
                                                PythonStrategyLines,
                                                {52, 54, 56, 57, 58, 59, 60, 61, 62},
                                                PythonStrategyFigures,
                                                ProgramRules};
constexpr SearchCodeLanguage PascalStrategyCode{"Pascal",
                                                "pascal-strategy",
                                                "strategy.pas",
                                                PascalStrategyLines,
                                                {92, 95, 97, 98, 100, 102, 103, 105, 107},
                                                PascalStrategyFigures,
                                                ProgramRules};
// Loop is 69 and not 67: the two lines before it declare and fill the array of jumps. Like its
// siblings this definition has external linkage only because the header declares it extern first;
// a constexpr variable without that would be private to one translation unit.
constexpr SearchCodeLanguage CppStrategyCode{"C++",
                                             "cpp-strategy",
                                             "strategy.cpp",
                                             CppStrategyLines,
                                             {62, 63, 65, 66, 69, 70, 71, 72, 74},
                                             CppStrategyFigures,
                                             ProgramRules};

constexpr SearchCodeLanguage PythonCode{
    "Python",      "python", "search.py",        PythonLines, {11, 13, 15, 16, 17, 18, 19, 20, 21},
    PythonFigures, {},       &PythonStrategyCode};
constexpr SearchCodeLanguage PascalCode{
    "Pascal",      "pascal", "search.pas",       PascalLines, {12, 15, 17, 18, 19, 21, 22, 24, 26},
    PascalFigures, {},       &PascalStrategyCode};
constexpr SearchCodeLanguage CppCode{
    "C++",      "cpp", "search.cpp",    CppLines, {12, 13, 15, 16, 17, 18, 19, 20, 22},
    CppFigures, {},    &CppStrategyCode};

// A table that breaks the rules of WellFormed stops the build here. The check covers range, order
// and the presence of each figure, not meaning: lineOf with every entry shifted by one would still
// rise and pass, so recount it whenever a program gains or loses a line.
static_assert(WellFormed(PseudoCode));
static_assert(WellFormed(PythonCode));
static_assert(WellFormed(PascalCode));
static_assert(WellFormed(CppCode));
static_assert(WellFormed(PseudoStrategyCode));
static_assert(WellFormed(PythonStrategyCode));
static_assert(WellFormed(PascalStrategyCode));
static_assert(WellFormed(CppStrategyCode));

CodeStep CodeAt(const StepExplanation& e) {
    // The loop counts the jumps in the order it tries them: its jump is the next one's place.
    const Onward onward = OnwardFrom(e);
    // The step carries the number of a jump, while the loop shows a position. If the order begins
    // 3, 1, 2, jump 1 is tried second and the loop's count is 2.
    const int next = onward.plan.Place(onward.next);
    // The retreat is decided first, so a move number equal to the board's size can select
    // RecordTour only at an entry.
    if (e.kind == StepExplanation::Kind::Retreat)
        return {CodeLine::ClearAndReturn, next};
    // On the 5x5 board the entry with move 25 gives RecordTour and the earlier ones give Enter.
    return {e.move == e.board.Squares() ? CodeLine::RecordTour : CodeLine::Enter, next};
}

bool SearchCodeLanguage::Varies(std::size_t index) const {
    return std::any_of(figures.begin(), figures.end(),
                       [index](const CodeFigureAt& at) { return at.line == index; });
}

// The index must be below lines.size(); it is not checked here. The table itself is never changed:
// the result is a fresh copy, so the same descriptor can serve any number of runs. On a 6x6 board
// the pseudo-code line with 25 comes out with 36.
std::string SearchCodeLanguage::LineFor(std::size_t index, BoardShape board, Square start,
                                        const CodeStrategy& strategy) const {
    std::string text(lines[index]);
    // Each figure is replaced where the table has it: one written before it in the same line
    // may have grown or shrunk the text, so the later ones are found in what is left.
    std::size_t from = 0;
    // Entries for the same line have to be listed from left to right, because the search position
    // only moves forward.
    for (const CodeFigureAt& at : figures) {
        if (at.line != index)
            continue;
        const std::size_t found = text.find(at.text, from);
        // When the text is not found after the current position, this figure is left as written
        // and the remaining ones are still tried.
        if (found == std::string::npos)
            continue;
        const std::string value = at.figure == CodeFigure::Rule || at.figure == CodeFigure::Order
                                      ? StrategyFigure(*this, at.figure, strategy)
                                      : std::to_string(FigureFor(at.figure, board, start));
        text.replace(found, at.text.size(), value);
        // Continuing behind the new value keeps a later figure from matching inside it. If 5 at
        // position 7 becomes 12, the next search starts at 9.
        from = found + value.size();
    }
    return text;
}

// Compares the whole key, case included. Only the plain programs are searched, so a key such as
// python-strategy also ends at the default. The reference is to a descriptor with static storage
// and stays valid for the whole run of the program.
const SearchCodeLanguage& SearchCodeLanguageOf(std::string_view key) {
    for (const SearchCodeLanguage* language : SearchCodeLanguages)
        if (language->key == key)
            return *language;
    return *SearchCodeLanguages[0];
}

// Starts out pointing at the caller's descriptor, which is what Language() returns when nothing
// has to be written. In that case the descriptor must outlive this object.
StrategyProgram::StrategyProgram(const SearchCodeLanguage& language, const CodeStrategy& strategy)
    : shown_(&language) {
    // Both cases leave the three vectors empty: the fixed order is what the plain program already
    // does, and a language without a strategy program has nothing to fill in.
    if (strategy.rule == JumpPlan::Rule::Fixed || language.strategies == nullptr)
        return;
    const SearchCodeLanguage& program = *language.strategies;
    // The rule and the order written in; the 5x5 board from a1 is the table's own, so the
    // board's figures stay as they are for the window to fill in.
    for (std::size_t i = 0; i < program.lines.size(); ++i)
        text_.push_back(program.LineFor(i, FullBoard, {1, 1}, strategy));
    // The views are taken only after the last push_back. While text_ grows it may move its
    // strings, and the characters of a short string move with it, so views taken earlier could
    // dangle.
    lines_.assign(text_.begin(), text_.end());
    // The remaining entries still search for the table's own 5, 1 or 25, which works because the
    // text was written with exactly those values. Of the six entries of the Python program four
    // are kept, of the pseudo-code's four the two for the squares.
    for (const CodeFigureAt& at : program.figures)
        if (at.figure != CodeFigure::Rule && at.figure != CodeFigure::Order)
            figures_.push_back(at);
    // Copying the descriptor brings along the name, key, file and lineOf. The line indexes stay
    // correct because text_ holds one string for each line of the program, in the same order;
    // lines and figures are then redirected to the vectors owned here.
    written_ = program;
    written_.lines = lines_;
    written_.figures = figures_;
    written_.strategies = nullptr;
    // From here on shown_ points into this very object, and written_ at its vectors. A memberwise
    // copy would still refer to the original, which is why copying is deleted in the class.
    shown_ = &written_;
}

// The start square is left at its default because the pseudo-code has no figure that depends on
// it. Only IfLastMove changes with the board; the other eight lines come back as the table has
// them.
std::string SearchCodeLineFor(CodeLine line, BoardShape board) {
    return PseudoCode.LineFor(PseudoCode.Line(line), board);
}

} // namespace knight
