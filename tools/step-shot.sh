#!/usr/bin/env bash
# Takes the README's picture of the search step window as a class sees it on a projector: the
# whole 1366x768 screen of a virtual X server after a run from a1, the window opened with F3 and
# made full screen with F11, the replay sent with Ctrl+G to step 17 656, where the search backs
# out of a5 to c4: the board, the words, the line of code and the stack of calls at a retreat.
#   tools/step-shot.sh [OUTPUT.png]     (default docs/step.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/step.png}")
export XSESSION_SCREEN=1366x768x24
source "$root/tools/shot-session.sh"
shot_session_start

shot_step_full_screen
# The board has the focus and takes the replay's keys: Ctrl+G asks for the step's number.
xdotool key ctrl+g
ask=$(timeout 20 xdotool search --sync --onlyvisible --name 'Перейти' | head -n 1 || true)
[[ -n $ask ]] && xdotool windowfocus --sync "$ask"
xdotool type --delay 30 17656
xdotool key Return
# The window draws the newest step once a frame; the pointer stays off the screen's middle.
xdotool mousemove --sync 1365 767
sleep 1
xwd -silent -root | /usr/bin/convert xwd:- "$out"
echo "$out"
