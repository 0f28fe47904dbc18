#!/usr/bin/env bash
# The Windows installer under Wine, as a user meets it: a silent install, the program started
# from its Start menu entry in Documents\knight5, a5 typed into its window, and the report there
# compared with the Linux build's; then the uninstaller, which must take the program and the entry
# away and leave the user's report.
#   installer_test.sh SETUP.exe LINUX_PROGRAM
# With KNIGHT_WINDOWS_SHOT=FILE.png set, the screen is also saved there a few seconds after the
# run, in a Wine desktop of its own that draws the window's frame (tools/windows-shot.sh).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
setup=$(realpath "$1")
linux=$2
wine=$here/wine.sh
source "$here/../e2e/xsession.sh"
export WINEPREFIX=${KNIGHT_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/knight5/wine}
trap 'xsession_stop; wineserver -k 2>/dev/null || true' EXIT

c=$WINEPREFIX/drive_c
user=$(id -un)
installed=$c/Program\ Files/knight5
entry=$c/users/$user/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Тарвина.lnk
documents=$c/users/$user/Documents/knight5
fail() { echo "FAIL: $*" >&2; exit 1; }

# An uninstaller copies itself away and returns at once; Wine's server tells when it is done.
uninstall() {
    "$wine" "$installed/uninstall.exe" /S && wineserver --wait
}

# What an earlier run may have left.
[[ -f $installed/uninstall.exe ]] && uninstall
rm -rf "$installed" "$documents"

"$wine" "$setup" /S || fail "the installer ended with status $?"
[[ -f $installed/knight5.exe && -f $installed/plugins/platforms/qwindows.dll ]] ||
    fail "the program is not in $installed"
[[ -f $entry ]] || fail "there is no Start menu entry $entry"
[[ -d $documents ]] || fail "the installer made no $documents"
echo "PASS: installed, with its Start menu entry and Documents\\knight5"

# start.exe opens the entry as Explorer does, in the entry's working folder.
lnk='C:\users\'"$user"'\AppData\Roaming\Microsoft\Windows\Start Menu\Programs\Тарвина.lnk'
if [[ -n ${KNIGHT_WINDOWS_SHOT:-} ]]; then
    XSESSION_CLASS=explorer.exe XSESSION_TIMEOUT=60 \
        xsession_start "$wine" explorer /desktop=knight5,1040x640 start "$lnk"
    sleep 3
else
    XSESSION_CLASS=knight5.exe XSESSION_TIMEOUT=60 xsession_start "$wine" start "$lnk"
fi
started_in=$WORKDIR
WORKDIR=$documents
complete() { [[ -f $1 ]] && [[ $(tail -c 9 "$1" | tr '\r\n' RN) == '</html>RN' ]]; }
xsession_run a5
wait_for 120 complete "$documents/knight5a5pr.htm" || fail "knight5a5pr.htm did not appear in $documents"
expected=$(mktemp -d)
(cd "$expected" && "$linux" --square a5 >/dev/null)
cmp "$expected/knight5a5pr.htm" "$documents/knight5a5pr.htm" ||
    fail "the report in Documents\\knight5 differs from the Linux build's"
rm -rf "$expected"
echo "PASS: started from the Start menu entry, the program wrote its report into Documents\\knight5"
if [[ -n ${KNIGHT_WINDOWS_SHOT:-} ]]; then
    sleep 3.5
    xwd -silent -root | /usr/bin/convert xwd:- -crop 1040x640+0+0 "$KNIGHT_WINDOWS_SHOT"
    echo "$KNIGHT_WINDOWS_SHOT"
fi

WORKDIR=$started_in
wineserver -k 2>/dev/null || true
uninstall || fail "the uninstaller failed"
[[ ! -e $installed ]] || fail "the uninstaller left files in $installed: $(ls -R "$installed")"
[[ ! -e $entry ]] || fail "the uninstaller left the Start menu entry"
[[ -f $documents/knight5a5pr.htm ]] || fail "the uninstaller took the user's report"
rm -rf "$documents"
echo "PASS: uninstalled, the user's report kept"
