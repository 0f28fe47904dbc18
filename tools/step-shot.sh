#!/usr/bin/env bash
# Takes the README's picture of the search step window: the window under a virtual X server after
# a run from a1, opened with F3, with the replay moved by hand to step 23, where the search backs
# out of a2 after its one free jump has been tried.
#   tools/step-shot.sh [OUTPUT.png]     (default docs/step.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/step.png}")
source "$root/tools/shot-session.sh"
shot_session_start

xsession_run a1
xdotool key F3
step=$(timeout 20 xdotool search --sync --onlyvisible --name 'Шаг поиска' | head -n 1)
[[ -n $step ]] || { echo "the step window did not open" >&2; exit 1; }
xdotool windowfocus --sync "$step"
# The board has the focus and takes the replay's keys: step 1, then 22 steps on, one by one.
xdotool key Home
xdotool key --repeat 22 --delay 30 Right
# The window draws the newest step once a frame; the pointer stays off it.
xdotool mousemove --sync 1270 790
sleep 0.5
shot_window "$step" "$out"
