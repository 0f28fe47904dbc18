#!/usr/bin/env bash
# The faces suite (tests/window/picture/fonts_test.cpp) as the Windows package draws: built for Windows, it runs
# from a copy of the unpacked package, so that it loads the package's fonts and DLLs as the
# program does, under Wine in a prefix with no font of Windows' or of the machine's, on a virtual
# screen of 1366x768.
#   fonts_test.sh WINDOWS_PROGRAM_DIR TEST_PROGRAM.exe QT_TEST_DLL
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
package=$1
suite=$2
qttest=$3
source "$here/../e2e/xsession.sh"

export KNIGHT_WINE_FONTS=none
folder=$(mktemp -d)
# Wine's processes live on in its server after the suite is done; end them with the session.
prefix=${KNIGHT_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/knight5/wine-no-fonts}
trap 'xsession_stop || true; rm -rf "$folder"; WINEPREFIX=$prefix wineserver -k 2>/dev/null || true' EXIT
cp -r "$package"/. "$folder/"
cp "$suite" "$qttest" "$folder/"

for n in $(seq 90 190); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || break
done
export DISPLAY=:$n
Xvfb "$DISPLAY" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xsession_pids+=($!)
wait_for 20 xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; exit 1; }

# A Windows program's standard output does not reach the terminal through Wine here: the suite
# writes its log into a file, shown whatever the outcome.
log=$folder/fonts-test.txt
status=0
"$here/wine.sh" "$folder/$(basename "$suite")" -o "Z:$(tr / '\\' <<<"$log"),txt" || status=$?
cat "$log" 2>/dev/null || echo "the suite wrote no log" >&2
exit "$status"
