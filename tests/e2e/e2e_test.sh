#!/usr/bin/env bash
# The real program on a virtual X server: type a5 and Enter into the start-square box, then
# check that the report appears complete in the program's working directory.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
xsession_start "$program"

report=$WORKDIR/knight5a5pr.htm
# Complete once the last line is written: "</html>" and CR LF (shown here as R N).
complete() { [[ -f $report ]] && [[ $(tail -c 9 "$report" | tr '\r\n' RN) == '</html>RN' ]]; }

# A window that has just been mapped may not take keys yet, and nothing outside the program
# tells when it does; so clear the box and type again until a run starts.
for attempt in 1 2 3 4 5; do
    xdotool key --delay 30 BackSpace BackSpace
    xdotool type --delay 30 a5
    xdotool key Return
    wait_for 5 test -f "$report" && break
done
wait_for 60 complete || { echo "FAIL: $report did not appear complete" >&2; exit 1; }

lines=$(grep -c $'\r$' "$report")
expected=$((21 + 67 * 304))
if [[ $lines -ne $expected ]]; then
    echo "FAIL: $lines lines in the report, expected $expected" >&2
    exit 1
fi
echo "PASS: knight5a5pr.htm complete with $lines lines"
