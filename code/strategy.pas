program KnightStrategy;
const
  COLS = 5;  { столбцы a, b, ... }
  ROWS = 5;
  START_COL = 1;  { начальное поле: столбец (1 = a) }
  START_ROW = 1;  { и строка }
  BY_ORDER = 0; WARNSDORFF = 1; CUT = 2;
  RULE: integer = BY_ORDER;  { по ORDER, по правилу Варнсдорфа или с отсечением }
  ORDER: array[1..8] of integer = (1, 2, 3, 4, 5, 6, 7, 8);
  DC: array[1..8] of integer = (1, 2, 2, 1, -1, -2, -2, -1);
  DR: array[1..8] of integer = (2, 1, -1, -2, -2, -1, 1, 2);
type
  TJumps = array[1..8] of integer;
var
  board: array[1..COLS, 1..ROWS] of integer;
  steps, tours: longint;

function Free(c, r: integer): boolean;
begin
  if (c >= 1) and (c <= COLS) and (r >= 1) and (r <= ROWS) then
    Free := board[c, r] = 0
  else
    Free := false;
end;

function Onward(c, r: integer): integer;
var j, n: integer;
begin
  n := 0;
  for j := 1 to 8 do
    if Free(c + DC[j], r + DR[j]) then
      n := n + 1;
  Onward := n;
end;

procedure JumpsFrom(col, row: integer; var jumps: TJumps);
var i, k, j, n: integer; key: TJumps;
begin
  for i := 1 to 8 do
  begin
    jumps[i] := ORDER[i];
    key[i] := 0;
    if RULE = WARNSDORFF then  { меньше всего прыжков дальше — раньше }
      if Free(col + DC[jumps[i]], row + DR[jumps[i]]) then
        key[i] := Onward(col + DC[jumps[i]], row + DR[jumps[i]])
      else
        key[i] := 9;
  end;
  for i := 2 to 8 do  { вставками: при равенстве — в порядке ORDER }
  begin
    j := jumps[i]; n := key[i]; k := i - 1;
    while (k >= 1) and (key[k] > n) do
    begin
      jumps[k + 1] := jumps[k]; key[k + 1] := key[k]; k := k - 1;
    end;
    jumps[k + 1] := j; key[k + 1] := n;
  end;
end;

function Hopeless(col, row: integer): boolean;  { поле без входа или два с одним }
var c, r, j, ways, single: integer;
begin
  Hopeless := false;
  single := 0;
  for c := 1 to COLS do
    for r := 1 to ROWS do
      if board[c, r] = 0 then
      begin
        ways := Onward(c, r);
        for j := 1 to 8 do
          if (c + DC[j] = col) and (r + DR[j] = row) then
            ways := ways + 1;
        if ways = 0 then
          Hopeless := true;
        if ways = 1 then
          single := single + 1;
      end;
  if single > 1 then
    Hopeless := true;
end;

function CutOff(c, r, number: integer): boolean;
begin
  CutOff := false;
  if (RULE = CUT) and (number + 1 < COLS * ROWS) then
  begin
    board[c, r] := number + 1;
    CutOff := Hopeless(c, r);
    board[c, r] := 0;
  end;
end;

procedure Visit(col, row, number: integer);
var i, c, r: integer; jumps: TJumps;
begin
  board[col, row] := number;
  steps := steps + 1;
  if number = COLS * ROWS then
    tours := tours + 1;
  JumpsFrom(col, row, jumps);
  for i := 1 to 8 do
  begin
    c := col + DC[jumps[i]]; r := row + DR[jumps[i]];
    if Free(c, r) then
      if not CutOff(c, r, number) then
        Visit(c, r, number + 1);
  end;
  board[col, row] := 0;
  steps := steps + 1;
end;

begin
  Visit(START_COL, START_ROW, 1);
  writeln('шагов: ', steps, ', маршрутов: ', tours);
end.
