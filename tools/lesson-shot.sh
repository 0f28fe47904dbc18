#!/usr/bin/env bash
# Takes the README's picture of a lesson in «Угадай шаг», as a class sees it on a projector: the
# whole 1366x768 screen of a virtual X server, the step window opened with F3 after a run from a1
# and made full screen with F11, the 4x5 lesson board and the quiz chosen in its «Урок» menu by
# keyboard alone, and two questions answered: jump 1 from a1 (right), then jump 2 from b3, to a
# free square, but the search tries jump 1 first (wrong).
#   tools/lesson-shot.sh [OUTPUT.png]     (default docs/lesson.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/lesson.png}")
export XSESSION_SCREEN=1366x768x24
source "$root/tools/shot-session.sh"
shot_session_start

shot_step_full_screen
sleep 0.5
# From the board, Tab along the five replay buttons to «Урок»; Space opens its menu.
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab space
sleep 0.5
# The menu opens with nothing chosen: «Доска» ▸ the seventh choice, past the main run:
# «Урок: доска 4x5».
xdotool key --delay 120 Down Right Down Down Down Down Down Down Return
sleep 0.5
# Again the menu: «Угадай шаг: каждый шаг», below the board, the start square and «Без вопросов».
xdotool key --delay 120 space Down Down Down Down Return
sleep 0.5
# Back to the board, the first field before the menu's button: the replay's buttons wait with
# the question. Then the answers.
xdotool key --delay 80 shift+Tab
xdotool key --delay 300 1 2
xdotool mousemove --sync 1365 767
sleep 1
xwd -silent -root | /usr/bin/convert xwd:- "$out"
echo "$out"
