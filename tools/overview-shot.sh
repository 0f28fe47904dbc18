#!/usr/bin/env bash
# Takes the README's picture of the search overview: the window under a virtual X server after a
# run from a1, opened with F2, with the replay sent to a step by a click on the picture.
#   tools/overview-shot.sh [OUTPUT.png]     (default docs/overview.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/overview.png}")
source "$root/tools/shot-session.sh"
shot_session_start

xsession_run a1
xdotool key F2
overview=$(timeout 20 xdotool search --sync --onlyvisible --name 'Обзор поиска' | head -n 1)
[[ -n $overview ]] || { echo "the overview did not open" >&2; exit 1; }
# A click two fifths of the way across shows that step in the replay; the pointer then leaves
# the window, so that the bar under the picture shows its hint.
read -r width height < <(xwininfo -id "$overview" |
    awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
xdotool mousemove --sync --window "$overview" $((width * 2 / 5)) $((height / 2)) click 1
xdotool mousemove --sync 1270 790
sleep 0.5
shot_window "$overview" "$out"
