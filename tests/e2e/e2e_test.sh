#!/usr/bin/env bash
# The real program on a virtual X server: type a5 and Enter into the start-square box, then
# check that the report appears complete in the program's working directory. Then the keyboard
# alone: from the start-square box, Tab walks every control and comes back to the box, where a
# square and Enter start a run.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
xsession_start "$program"

# Complete once the last line is written: "</html>" and CR LF (shown here as R N).
complete() { [[ -f $1 ]] && [[ $(tail -c 9 "$1" | tr '\r\n' RN) == '</html>RN' ]]; }

report=$WORKDIR/knight5a5pr.htm
xsession_run a5
wait_for 60 complete "$report" || { echo "FAIL: $report did not appear complete" >&2; exit 1; }

lines=$(grep -c $'\r$' "$report")
expected=$((21 + 67 * 304))
if [[ $lines -ne $expected ]]; then
    echo "FAIL: $lines lines in the report, expected $expected" >&2
    exit 1
fi
echo "PASS: knight5a5pr.htm complete with $lines lines"

# The window takes keys now. Emptying the box resets the results and hides Button1 again, so
# there are 13 tab stops, as at start-up: 13 Tabs from the box lead back to it. Were Tab kept
# anywhere on the way, "c3" would be typed into another control and no run would start.
xdotool key --delay 30 BackSpace BackSpace
xdotool mousemove --window "$WINDOW" 168 22 click 1
xdotool key --delay 30 $(printf 'Tab %.0s' $(seq 13))
xdotool type --delay 30 c3
xdotool key Return
wait_for 60 complete "$WORKDIR/knight5c3pr.htm" ||
    { echo "FAIL: 13 Tabs from the start-square box did not lead back to it" >&2; exit 1; }
echo "PASS: 13 Tabs walked the window back to the start-square box"
