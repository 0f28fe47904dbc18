#!/usr/bin/env bash
# Builds the program for 64-bit Windows on Debian, with MinGW-w64 and a Qt cross-built from
# Debian's own source of the Qt version the Linux build uses, and makes its packages:
#   build/package/knight5-<version>-win64.zip         unpack anywhere, start knight5.exe
#   build/package/knight5-<version>-win64-setup.exe   installer with a Start menu entry
#   tools/windows.sh        installs what is missing, builds and packages
#   tools/windows.sh test   the same, then runs the Windows tests under Wine: the plain C++
#                           tests, and the packaged program against the Linux build
# The first run builds Qt, 35-50 minutes on two cores, into ${XDG_CACHE_HOME:-~/.cache}/knight5;
# later runs reuse it until the Qt version or its build options change. Exits non-zero when
# anything fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/deps.sh"
knight_install_deps "${knight_windows_packages[@]}"
knight_enable_deb_src

cd "$root"
qt=$(tools/windows/qt.sh)
gtest=$root/build/windows-gtest
tools/windows/gtest.sh "$gtest"

# The Windows tests compare the Windows program's files with the Linux program's.
linux_program=$root/build/dev/src/app/knight5
export KNIGHT_WINDOWS_PREFIXES="$qt;$gtest"
cmake --preset windows -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DKNIGHT_LINUX_PROGRAM="$linux_program"
cmake --build --preset windows

# cpack's chatter only when it fails. Both packages get one name; the installer says what it is.
rm -f build/package/knight5-*-win64*
if ! said=$(cpack --preset windows 2>&1); then
    echo "$said" >&2
    exit 1
fi
setup=$(ls build/package/knight5-*-win64.exe)
mv "$setup" "${setup%.exe}-setup.exe"
ls -l build/package/knight5-*-win64*

if [[ ${1:-} == test ]]; then
    cmake --preset dev >/dev/null
    cmake --build --preset dev --target knight5
    ctest --preset windows
fi
