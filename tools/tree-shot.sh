#!/usr/bin/env bash
# Takes the README's pictures of the search tree, on the whole 1366x768 screen of a virtual X
# server with a window manager (openbox), after a run from a1:
#   docs/tree-lesson.png  the step window on the 3x4 lesson board from a1, chosen in its «Урок»
#                         menu by keyboard alone, at step 13, where the search backs out of b1
#                         to c3, and beside it the tree that F4 opens: the bold stack of calls,
#                         the call left and the call returned to;
#   docs/tree-5x5.png     the tree of the main run from a1 at step 1 000 001, zoomed out, the
#                         1.7 million calls as bands.
#   tools/tree-shot.sh [OUTPUT-FOLDER]     (default docs)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/docs}")
export XSESSION_SCREEN=1366x768x24
source "$root/tools/shot-session.sh"
shot_session_start
# A window manager, as a desktop has one: the windows framed and titled, placed side by side.
knight_install_deps openbox
openbox --sm-disable >/dev/null 2>&1 &
xsession_pids+=($!)
sleep 1

# Waits for the window titled PATTERN and prints its id.
window_named() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1)
    [[ -n $id ]] || { echo "no window titled $1" >&2; exit 1; }
    echo "$id"
}

# Goes to step N in the replay of the window that has the focus, with Ctrl+G.
go_to_step() {
    xdotool key ctrl+g
    local ask
    ask=$(timeout 20 xdotool search --sync --onlyvisible --name 'Перейти' | head -n 1 || true)
    [[ -n $ask ]] && xdotool windowactivate --sync "$ask"
    sleep 0.3
    xdotool type --delay 30 "$1"
    xdotool key Return
    sleep 0.5
}

# Clicks the margin of the step window's board, which gives the board the focus and with it the
# replay's keys.
focus_board() {
    xdotool mousemove --window "$step" 40 60 click 1
    sleep 0.3
}

xdotool windowactivate --sync "$WINDOW"
xsession_run a1
xdotool key F3
step=$(window_named 'Шаг поиска')
xdotool windowactivate --sync "$step"
# The step window on the left half of the screen, the tree on the right.
xdotool windowsize --sync "$step" 683 740
xdotool windowmove --sync "$step" 0 0
sleep 0.5
focus_board
# From the board, Tab along the five replay buttons to «Урок»; Space opens its menu; «Доска» ▸
# the first lesson board past the main run: «Урок: доска 3x4».
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab space
sleep 0.5
xdotool key --delay 120 Down Right Down Return
sleep 0.5
# Twelve steps on.
focus_board
xdotool key --delay 60 Right Right Right Right Right Right Right Right Right Right Right Right
xdotool key F4
tree=$(window_named 'Дерево поиска')
xdotool windowsize --sync "$tree" 683 740
xdotool windowmove --sync "$tree" 683 0
xdotool mousemove --sync 1365 767
sleep 1.5
xwd -silent -root | /usr/bin/convert xwd:- "$out/tree-lesson.png"
echo "$out/tree-lesson.png"

# The main run again, chosen in the step window's menu, at a step well into the search; the
# tree whole (Home), on the whole screen.
xdotool windowactivate --sync "$step"
focus_board
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab space
sleep 0.5
xdotool key --delay 120 Down Right Return
sleep 0.5
focus_board
go_to_step 1000001
xdotool windowactivate --sync "$tree"
xdotool windowsize --sync "$tree" 1366 740
xdotool windowmove --sync "$tree" 0 0
xdotool key Home
xdotool mousemove --sync 1365 767
sleep 1.5
xwd -silent -root | /usr/bin/convert xwd:- "$out/tree-5x5.png"
echo "$out/tree-5x5.png"
