#!/usr/bin/env bash
# The Windows program's window under Wine on a virtual X server: type a5 and Enter into the
# start-square box, as a person would, and the report must come out as the Linux build's does.
#   window_test.sh WINDOWS_PROGRAM_DIR LINUX_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
windows=$1/knight5.exe
linux=$2
source "$here/../e2e/xsession.sh"
# Wine's processes live on in its server after the window is gone; end them with the session.
trap 'xsession_stop; WINEPREFIX=${KNIGHT_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/knight5/wine} wineserver -k 2>/dev/null || true' EXIT

# Wine names a program's window class after its file; a first start of Wine takes its time.
XSESSION_CLASS=knight5.exe XSESSION_TIMEOUT=60 xsession_start "$here/wine.sh" "$windows"
complete() { [[ -f $1 ]] && [[ $(tail -c 9 "$1" | tr '\r\n' RN) == '</html>RN' ]]; }
xsession_run a5
wait_for 120 complete "$WORKDIR/knight5a5pr.htm" ||
    { echo "FAIL: knight5a5pr.htm did not appear complete" >&2; exit 1; }

expected=$(mktemp -d)
trap 'rm -rf "$expected"' RETURN
(cd "$expected" && "$linux" --square a5 >/dev/null)
if ! cmp "$expected/knight5a5pr.htm" "$WORKDIR/knight5a5pr.htm"; then
    echo "FAIL: the window's report differs from the Linux build's" >&2
    exit 1
fi
echo "PASS: the window under Wine wrote knight5a5pr.htm as the Linux build does"
