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

xsession_run a5
wait_for 60 complete || { echo "FAIL: $report did not appear complete" >&2; exit 1; }

lines=$(grep -c $'\r$' "$report")
expected=$((21 + 67 * 304))
if [[ $lines -ne $expected ]]; then
    echo "FAIL: $lines lines in the report, expected $expected" >&2
    exit 1
fi
echo "PASS: knight5a5pr.htm complete with $lines lines"
