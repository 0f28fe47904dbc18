COLS = 5  # столбцы a, b, ...
ROWS = 5
START_COL = 1  # начальное поле: столбец (1 = a)
START_ROW = 1  # и строка
BY_ORDER, WARNSDORFF, CUT = 0, 1, 2
RULE = BY_ORDER  # по ORDER, по правилу Варнсдорфа или с отсечением
ORDER = [1, 2, 3, 4, 5, 6, 7, 8]  # в каком порядке пробовать прыжки
JUMPS = [(1, 2), (2, 1), (2, -1), (1, -2),
         (-1, -2), (-2, -1), (-2, 1), (-1, 2)]
board = [[0] * (ROWS + 1) for _ in range(COLS + 1)]
steps = 0
tours = 0


def free(c, r):
    return 1 <= c <= COLS and 1 <= r <= ROWS and board[c][r] == 0


def onward(c, r):
    return sum(free(c + dc, r + dr) for dc, dr in JUMPS)


def jumps_from(col, row):
    jumps = [JUMPS[j - 1] for j in ORDER]
    if RULE == WARNSDORFF:  # меньше всего прыжков дальше — раньше
        jumps.sort(key=lambda d: onward(col + d[0], row + d[1])
                   if free(col + d[0], row + d[1]) else 9)
    return jumps


def hopeless(col, row):  # поле без входа или два поля с одним входом
    single = 0
    for c in range(1, COLS + 1):
        for r in range(1, ROWS + 1):
            if board[c][r] == 0:
                ways = onward(c, r)
                ways += sum((c + dc, r + dr) == (col, row) for dc, dr in JUMPS)
                if ways == 0:
                    return True
                single += ways == 1
    return single > 1


def cut_off(c, r, number):
    if RULE != CUT or number + 1 == COLS * ROWS:
        return False
    board[c][r] = number + 1
    result = hopeless(c, r)
    board[c][r] = 0
    return result


def visit(col, row, number):
    global steps, tours
    board[col][row] = number
    steps += 1
    if number == COLS * ROWS:
        tours += 1
    for dc, dr in jumps_from(col, row):
        c, r = col + dc, row + dr
        if free(c, r) and not cut_off(c, r, number):
            visit(c, r, number + 1)
    board[col][row] = 0
    steps += 1


visit(START_COL, START_ROW, 1)
print(f"шагов: {steps}, маршрутов: {tours}")
