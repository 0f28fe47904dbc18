#!/usr/bin/env bash
# Builds Qt's base module for the browser (WebAssembly) once, from Debian's source package of the
# very Qt version the Linux build uses, with Debian's emscripten, and prints the folder it is
# installed in.
#   tools/web/qt.sh          prints the prefix, building Qt first when it is not cached
# The build takes about 2 minutes on 15 cores, 10-15 on two; its result is kept under
# ${XDG_CACHE_HOME:-~/.cache}/knight5/, keyed by the Qt version, emscripten's version and the
# options, and reused until one of them changes. Its progress goes to a log beside it; only the
# prefix goes to standard output. Needs the packages that tools/web.sh installs, and a deb-src
# entry for apt.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/emsdk.sh"

qt_version=$(dpkg-query -W -f '${source:Version}' libqt6core6)
mapfile -t options < <(grep -v -e '^#' -e '^[[:space:]]*$' "$here/qt-options.txt")

key=$({
    echo "$qt_version"
    dpkg-query -W -f '${Version}\n' emscripten
    printf '%s\n' "${options[@]}"
} | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/knight5
prefix=$cache/qt-${qt_version%%+*}-wasm-$key
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/qt-wasm-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$prefix.log
echo "Building Qt $qt_version for the browser into $prefix (2-15 minutes; the log is $log)" >&2
{
    cd "$work"
    apt-get source --download-only "qt6-base=$qt_version"
    tar -xf qt6-base_*.orig.tar.xz
    src=$(echo "$work"/qtbase-everywhere-src-*)

    rm -rf "$prefix"
    cmake -G Ninja -S "$src" -B "$work/build" \
        -DCMAKE_TOOLCHAIN_FILE="$knight_emscripten_toolchain" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}"
    cmake --build "$work/build" -j "${KNIGHT_JOBS:-$(nproc)}"
    cmake --install "$work/build"
} >"$log" 2>&1 || {
    echo "Building Qt for the browser failed; the end of $log:" >&2
    tail -n 30 "$log" >&2
    exit 1
}
touch "$prefix/.complete"
echo "$prefix"
