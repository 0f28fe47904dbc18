#!/usr/bin/env bash
# Runs a Windows program under Wine, for the tests of the Windows build:
#   tests/windows/wine.sh PROGRAM.exe [ARGUMENT...]
# The Wine prefix is made on first use, once per user, under ${XDG_CACHE_HOME:-~/.cache}/knight5
# (20 s, about 700 MB), with the fonts a Windows has: Wine's own, and Liberation under the names
# of the Windows fonts whose metrics it shares, which the window's layout names. With
# KNIGHT_WINE_FONTS=none the prefix is another one, with no font in it at all, neither Windows'
# nor the machine's: a program then has only the fonts it carries. The MinGW
# run-time DLLs are found where Debian's cross compiler keeps them, for the test programs that
# are not packaged with them. Wine's own chatter is off; the program's output and exit status
# pass through.
set -euo pipefail

bare=${KNIGHT_WINE_FONTS:-}
export WINEPREFIX=${KNIGHT_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/knight5/wine${bare:+-no-fonts}}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Wine also takes every font fontconfig knows of the machine's: without fonts, fontconfig is
# given a configuration that names no folder of them.
if [[ $bare == none ]]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    export FONTCONFIG_FILE=$WINEPREFIX.fonts.conf
    [[ -f $FONTCONFIG_FILE ]] ||
        printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$FONTCONFIG_FILE"
fi

knight_wine_init() {
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Two tests starting at once must not both make the prefix.
    exec 9>"$WINEPREFIX.lock"
    flock 9
    [[ -f $WINEPREFIX/.knight5-ready ]] && return 0
    wineboot --init >/dev/null 2>&1
    wineserver --wait
    if [[ $bare == none ]]; then
        touch "$WINEPREFIX/.knight5-ready"
        exec 9>&-
        return 0
    fi
    cp /usr/share/wine/fonts/*.ttf "$fonts/"
    cp /usr/share/fonts/truetype/liberation2/*.ttf "$fonts/"
    local reg
    reg=$(mktemp --suffix=.reg)
    cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Times New Roman"="Liberation Serif"
"Arial"="Liberation Sans"
"Courier New"="Liberation Mono"
REG
    wine regedit "$reg" >/dev/null 2>&1
    wineserver --wait
    rm -f "$reg"
    touch "$WINEPREFIX/.knight5-ready"
    exec 9>&-
}
knight_wine_init

# Z: is the whole Linux file system in a Wine prefix.
mingw=$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)
pthread=$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)
export WINEPATH="Z:$(dirname "$mingw" | tr / '\\');Z:$(cd "$(dirname "$pthread")" && pwd | tr / '\\')"
exec wine "$@"
