/*
 * Counts knight's tours by backtracking, with a choice of rule for the jumps. visit asks jumpsFrom
 * for the order and cutOff whether to skip a square; both judge squares through onward. Reordering
 * alone changes neither total, since the search is exhaustive; CUT drops only branches without a
 * tour, so it can lower steps but not tours.
 */
#include <algorithm>
#include <iostream>

const int COLS = 5;  // столбцы a, b, ...
const int ROWS = 5;
const int START_COL = 1;  // начальное поле: столбец (1 = a)
const int START_ROW = 1;  // и строка
enum Rule { BY_ORDER, WARNSDORFF, CUT };
const Rule RULE = BY_ORDER;  // по ORDER, по правилу Варнсдорфа или с отсечением
const int ORDER[8] = {1, 2, 3, 4, 5, 6, 7, 8};  // в каком порядке пробовать прыжки
const int JUMPS[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2},
                         {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
int board[COLS + 1][ROWS + 1];
long steps = 0;
long tours = 0;

bool isFree(int c, int r) {
    return c >= 1 && c <= COLS && r >= 1 && r <= ROWS && board[c][r] == 0;
}

int onward(int c, int r) {
    int n = 0;
    for (const auto& jump : JUMPS)
        n += isFree(c + jump[0], r + jump[1]);
    return n;
}

void jumpsFrom(int col, int row, int jumps[8]) {
    int key[8];
    for (int j = 0; j < 8; j++) {
        jumps[j] = ORDER[j] - 1;
        int c = col + JUMPS[j][0], r = row + JUMPS[j][1];
        // Indexed by jump, not by position in jumps; 9 exceeds the 8 possible exits, so blocked
        // jumps sort last, and ties keep their ORDER.
        key[j] = isFree(c, r) ? onward(c, r) : 9;
    }
    if (RULE == WARNSDORFF)  // меньше всего прыжков дальше — раньше
        std::stable_sort(jumps, jumps + 8, [&key](int a, int b) { return key[a] < key[b]; });
}

bool hopeless(int col, int row) {  // поле без входа или два поля с одним входом
    int single = 0;
    for (int c = 1; c <= COLS; c++)
        for (int r = 1; r <= ROWS; r++)
            if (board[c][r] == 0) {
                int ways = onward(c, r);
                // The knight's own square is occupied, yet it is still a way in. A corner with
                // both neighbours taken, the knight on one, gets 0 + 1 = 1.
                for (const auto& jump : JUMPS)
                    ways += c + jump[0] == col && r + jump[1] == row;
                if (ways == 0)
                    return true;
                single += ways == 1;
            }
    // A square with one way can only end the tour, and a tour has one end.
    return single > 1;
}

bool cutOff(int c, int r, int number) {
    if (RULE != CUT || number + 1 == COLS * ROWS)
        return false;
    // The knight is placed on trial because hopeless reads board; the zero must return before
    // visit tests other jumps.
    board[c][r] = number + 1;
    bool result = hopeless(c, r);
    board[c][r] = 0;
    return result;
}

void visit(int col, int row, int number) {
    board[col][row] = number;
    steps++;
    if (number == COLS * ROWS)
        tours++;
    int jumps[8];
    jumpsFrom(col, row, jumps);
    for (int jump : jumps) {
        int c = col + JUMPS[jump][0], r = row + JUMPS[jump][1];
        if (isFree(c, r) && !cutOff(c, r, number))
            visit(c, r, number + 1);
    }
    board[col][row] = 0;
    steps++;
}

int main() {
    visit(START_COL, START_ROW, 1);
    std::cout << "шагов: " << steps << ", маршрутов: " << tours << "\n";
}
