#!/usr/bin/env bash
# Takes the README's pictures of the strategies, as a class sees them on a projector: the whole
# 1366x768 screen of a virtual X server under a real window manager (Openbox), the step window
# opened with F3 after a run from a1 and made full screen with F11, its «Урок» menu worked by
# keyboard alone.
#   docs/compare.png   «Сравнить стратегии…» for 5x5 from a1, every row worked out
#   docs/code.png      the Python program beside step 13 of Warnsdorff's rule on 5x5 from a1
#   tools/strategy-shot.sh [FOLDER]     (default docs)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
folder=$(realpath -m "${1:-$root/docs}")
export XSESSION_SCREEN=1366x768x24
# The language chosen here is remembered: in settings of the pictures' own, which go with them.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
source "$root/tools/shot-session.sh"
shot_session_start
trap 'xsession_stop; rm -rf "$XDG_CONFIG_HOME"' EXIT
knight_install_deps openbox
openbox >/dev/null 2>&1 &
xsession_pids+=($!)
sleep 1
xdotool windowactivate --sync "$WINDOW"

shot_step_full_screen
# The replay held at step 17 656, as in the step window's own picture: Ctrl+G asks for it.
xdotool key ctrl+g
ask=$(timeout 20 xdotool search --sync --onlyvisible --name 'Перейти' | head -n 1 || true)
[[ -n $ask ]] && xdotool windowfocus --sync "$ask"
xdotool type --delay 30 17656
xdotool key Return
sleep 0.5
# From the board, Tab along the five replay buttons to «Урок»; Space opens its menu, whose
# disabled «Начальное поле урока» the keys pass over: «Сравнить стратегии…» is the eighth
# choice down.
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab space
sleep 0.5
xdotool key --delay 120 Down Down Down Down Down Down Down Down Return
compare=$(timeout 20 xdotool search --sync --onlyvisible --name 'Сравнить' | head -n 1)
[[ -n $compare ]] || { echo "the comparison did not open" >&2; exit 1; }
# Twelve searches, eleven of them of 3 470 158 steps: about half a second here.
sleep 5
xdotool mousemove --sync 1365 767
# Xvfb's picture of the whole screen leaves the dialog's inside black under the window manager:
# the dialog's own picture goes where the dialog is.
at=$(xwininfo -id "$compare" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    END {print "+" x "+" y}')
xwd -silent -root | /usr/bin/convert xwd:- "$folder/compare.png"
xwd -silent -id "$compare" | /usr/bin/convert "$folder/compare.png" xwd:- -geometry "$at" \
    -composite "$folder/compare.png"
echo "$folder/compare.png"
xdotool key Escape
sleep 0.5

# The focus is back on «Урок»: Space opens its menu again. «Язык кода» ▸ Python, the fifth
# choice down and the second of its menu; then «Стратегия» ▸ «Правило Варнсдорфа», the sixth,
# the third of its menu.
xdotool key space
sleep 0.5
xdotool key --delay 120 Down Down Down Down Down Right Down Return
sleep 0.5
xdotool key space
sleep 0.5
xdotool key --delay 120 Down Down Down Down Down Down Right Down Down Return
sleep 2
# Two fields back, «Шаг ►»: twelve steps forward.
xdotool key --delay 80 shift+Tab shift+Tab
xdotool key --delay 100 space space space space space space space space space space space space
xdotool mousemove --sync 1365 767
sleep 1
xwd -silent -root | /usr/bin/convert xwd:- "$folder/code.png"
echo "$folder/code.png"
