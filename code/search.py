COLS = 5  # столбцы a, b, ...
ROWS = 5
START_COL = 1  # начальное поле: столбец (1 = a)
START_ROW = 1  # и строка
JUMPS = [(1, 2), (2, 1), (2, -1), (1, -2),
         (-1, -2), (-2, -1), (-2, 1), (-1, 2)]
board = [[0] * (ROWS + 1) for _ in range(COLS + 1)]
steps = 0
tours = 0


def visit(col, row, number):
    global steps, tours
    board[col][row] = number
    steps += 1
    if number == COLS * ROWS:
        tours += 1
    for dc, dr in JUMPS:
        c, r = col + dc, row + dr
        if 1 <= c <= COLS and 1 <= r <= ROWS and board[c][r] == 0:
            visit(c, r, number + 1)
    board[col][row] = 0
    steps += 1


visit(START_COL, START_ROW, 1)
print(f"шагов: {steps}, маршрутов: {tours}")
