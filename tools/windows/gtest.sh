#!/usr/bin/env bash
# Builds GoogleTest from Debian's source (/usr/src/googletest) with the MinGW-w64 toolchain and
# installs it under PREFIX, for the Windows build of the plain C++ tests:
#   tools/windows/gtest.sh build/mingw-gtest
#   cmake ... -DCMAKE_TOOLCHAIN_FILE=tools/windows/mingw-toolchain.cmake -DGTest_DIR=PREFIX/lib/cmake/GTest
# Does nothing when PREFIX already holds it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if [[ $# -ne 1 ]]; then
    echo "usage: $0 PREFIX" >&2
    exit 2
fi
mkdir -p "$1"
prefix=$(cd "$1" && pwd)
if [[ -f $prefix/lib/cmake/GTest/GTestConfig.cmake ]]; then
    exit 0
fi
work=$prefix.build
trap 'rm -rf "$work"' EXIT
# Static libraries, so that a test program needs no GoogleTest DLL beside it.
cmake -G Ninja -S /usr/src/googletest -B "$work" \
    -DCMAKE_TOOLCHAIN_FILE="$root/tools/windows/mingw-toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF >/dev/null
cmake --build "$work"
cmake --install "$work" >/dev/null
