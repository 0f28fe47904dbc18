#!/usr/bin/env bash
# Takes the README's screenshot: the window under a virtual X server a few seconds after a run
# from a5, with a tour on the upper grid and the replay under way on the lower one.
#   tools/screenshot.sh [OUTPUT.png]     (default docs/screenshot.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/screenshot.png}")
source "$root/tools/shot-session.sh"
shot_session_start

xsession_run a5
# Timer1 shows the first tour 2 s after the run; the replay moves once a second.
sleep 3.5
shot_window "$WINDOW" "$out"
