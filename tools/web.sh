#!/usr/bin/env bash
# Builds the program for the browser (WebAssembly) on Debian, with Debian's emscripten and a Qt
# built for it from Debian's own source of the Qt version the Linux build uses, and packs the page:
#   build/package/knight5-<version>-web.zip   put its folder on any web server, open index.html
#   tools/web.sh          installs what is missing, builds and packages
#   tools/web.sh serve    the same, then serves the page on 127.0.0.1 and prints its address
#   tools/web.sh test     the same, then runs the page's tests in headless Chromium, against the
#                         Linux build
#   tools/web.sh bench    the same, then prints the page's sizes, its load time and its search
#                         against the Linux build's
# The first run builds Qt, 10-15 minutes on two cores, into ${XDG_CACHE_HOME:-~/.cache}/knight5;
# later runs reuse it until the Qt version, emscripten or Qt's build options change. Exits
# non-zero when anything fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/deps.sh"
knight_install_deps "${knight_web_packages[@]}"
knight_enable_deb_src

cd "$root"
qt=$(tools/web/qt.sh)
source tools/web/emsdk.sh
export KNIGHT_WEB_QT=$qt

# The page's tests compare its files with the Linux program's.
linux_program=$root/build/dev/src/app/knight5
# Warnings stay warnings here: the sources are held to g++'s warnings as errors, and emscripten's
# clang 14 warns of other things (a constant left unused in one build of a file).
# CMake keeps the toolchain it was first given: a build made with another Qt starts anew.
qt_dir="Qt6_DIR:PATH=$qt/lib/cmake/Qt6"
if [[ -f build/web/CMakeCache.txt ]] && ! grep -qxF "$qt_dir" build/web/CMakeCache.txt; then
    rm -rf build/web
fi
cmake --preset web -DKNIGHT_LINUX_PROGRAM="$linux_program" -Wno-dev >/dev/null
cmake --build --preset web

# The package: one folder, the page first.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/web/CMakeCache.txt)
name=knight5-$version-web
page=build/web/package/$name
rm -rf build/web/package "build/package/$name.zip"
mkdir -p "$page/licenses" build/package
app=build/web/src/app
cp tools/web/index.html "$page/index.html"
cp "$app/knight5.js" "$app/knight5.wasm" "$app/qtloader.js" "$page/"
cp src/app/icons/knight5.svg src/app/icons/knight5.ico "$page/"
cp README.md "$page/"
cp LICENSE "$page/LICENSE.txt"
# What the page holds from others comes with its terms: Qt and the libraries it bundles, Qt's
# translations, emscripten's run-time (libc, libc++), the fonts.
cp /usr/share/doc/libqt6core6/copyright "$page/licenses/qt6-base.txt"
cp /usr/share/doc/qt6-translations-l10n/copyright "$page/licenses/qt6-translations.txt"
cp /usr/share/doc/emscripten/copyright "$page/licenses/emscripten.txt"
cp licenses/Liberation-fonts-OFL-1.1.txt /usr/share/common-licenses/GPL-3 \
    /usr/share/common-licenses/LGPL-3 "$page/licenses/"
for f in GPL-3 LGPL-3; do mv "$page/licenses/$f" "$page/licenses/$f.txt"; done
# Fixed times and order, so that the same sources give the same zip.
find "$page" -exec touch -d @0 {} +
(cd build/web/package && find "$name" -print | LC_ALL=C sort | zip -q -X -9 "$root/build/package/$name.zip" -@)
ls -l "build/package/$name.zip" "$page/knight5.wasm"

case ${1:-} in
serve)
    port=${KNIGHT_WEB_PORT:-8035}
    echo "The page: http://127.0.0.1:$port/ (Ctrl+C ends serving it)"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$page" "$port"
    ;;
test | bench)
    cmake --preset dev >/dev/null
    cmake --build --preset dev --target knight5
    if [[ $1 == test ]]; then
        ctest --preset web
    else
        python3 tools/web/bench.py "build/package/$name.zip" "$linux_program"
    fi
    ;;
esac
