program KnightTour;
const
  COLS = 5;  { столбцы a, b, ... }
  ROWS = 5;
  START_COL = 1;  { начальное поле: столбец (1 = a) }
  START_ROW = 1;  { и строка }
  DC: array[1..8] of integer = (1, 2, 2, 1, -1, -2, -2, -1);
  DR: array[1..8] of integer = (2, 1, -1, -2, -2, -1, 1, 2);
var
  board: array[1..COLS, 1..ROWS] of integer;
  steps, tours: longint;

procedure Visit(col, row, number: integer);
var jump, c, r: integer;
begin
  board[col, row] := number;
  steps := steps + 1;
  if number = COLS * ROWS then
    tours := tours + 1;
  for jump := 1 to 8 do
  begin
    c := col + DC[jump]; r := row + DR[jump];
    if (c >= 1) and (c <= COLS) and (r >= 1) and (r <= ROWS) then
      if board[c, r] = 0 then
        Visit(c, r, number + 1);
  end;
  board[col, row] := 0;
  steps := steps + 1;
end;

begin
  Visit(START_COL, START_ROW, 1);
  writeln('шагов: ', steps, ', маршрутов: ', tours);
end.
