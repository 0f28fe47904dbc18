/*
 * Counts the open knight's tours from the start square by backtracking: visit numbers a square,
 * recurses into its free neighbours, then clears it.
 */
#include <iostream>

const int COLS = 5;  // столбцы a, b, ...
const int ROWS = 5;
const int START_COL = 1;  // начальное поле: столбец (1 = a)
const int START_ROW = 1;  // и строка
const int JUMPS[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2},
                         {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
int board[COLS + 1][ROWS + 1];
long steps = 0;
long tours = 0;

void visit(int col, int row, int number) {
    board[col][row] = number;
    steps++;
    if (number == COLS * ROWS)
        tours++;
    for (const auto& jump : JUMPS) {
        int c = col + jump[0], r = row + jump[1];
        if (c >= 1 && c <= COLS && r >= 1 && r <= ROWS && board[c][r] == 0)
            visit(c, r, number + 1);
    }
    // Zero marks a free square, so other branches can use it; this undo makes steps twice the
    // number of calls.
    board[col][row] = 0;
    steps++;
}

int main() {
    visit(START_COL, START_ROW, 1);
    std::cout << "шагов: " << steps << ", маршрутов: " << tours << "\n";
}
