#!/usr/bin/env bash
# Builds Qt's base module for 64-bit Windows once, from Debian's source package of the very Qt
# version the Linux build uses, and prints the folder it is installed in.
#   tools/windows/qt.sh          prints the prefix, building Qt first when it is not cached
# The build takes 35-50 minutes on two cores; its result is kept under
# ${XDG_CACHE_HOME:-~/.cache}/knight5/, keyed by the Qt version, the compiler and the options, and
# reused until one of them changes. Its progress goes to a log beside it; only the prefix goes to
# standard output. Needs the packages that tools/windows.sh installs, and a deb-src entry for apt.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

qt_version=$(dpkg-query -W -f '${source:Version}' libqt6core6)
toolchain=$here/mingw-toolchain.cmake
mapfile -t options < <(grep -v -e '^#' -e '^[[:space:]]*$' "$here/qt-options.txt")

# Debian's repacked source leaves out the header of the Wacom tablet interface, which the windows
# platform plugin includes; Wine's development files have one under the LGPL.
wintab_shim='#include <windows.h>
#include <_mingw_dxhelper.h>
#define API WINAPI
#include "/usr/include/wine/wine/windows/wintab.h"'

key=$({
    echo "$qt_version"
    x86_64-w64-mingw32-g++-posix --version | head -n 1
    cat "$toolchain"
    printf '%s\n' "${options[@]}"
    echo "$wintab_shim"
} | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/knight5
prefix=$cache/qt-${qt_version%%+*}-win64-$key
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/qt-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$prefix.log
echo "Building Qt $qt_version for Windows into $prefix (35-50 minutes; the log is $log)" >&2
{
    cd "$work"
    apt-get source --download-only "qt6-base=$qt_version"
    tar -xf qt6-base_*.orig.tar.xz
    src=$(echo "$work"/qtbase-everywhere-src-*)
    mkdir -p "$src/src/3rdparty/wintab"
    echo "$wintab_shim" >"$src/src/3rdparty/wintab/wintab.h"
    cp /usr/include/wine/wine/windows/pktdef.h "$src/src/3rdparty/wintab/"

    rm -rf "$prefix"
    cmake -G Ninja -S "$src" -B "$work/build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}"
    cmake --build "$work/build"
    cmake --install "$work/build" --strip
} >"$log" 2>&1 || {
    echo "Building Qt for Windows failed; the end of $log:" >&2
    tail -n 30 "$log" >&2
    exit 1
}
touch "$prefix/.complete"
echo "$prefix"
