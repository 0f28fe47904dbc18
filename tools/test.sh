#!/usr/bin/env bash
# Installs what is missing, builds out of the source tree and runs every test through ctest.
#   tools/test.sh        the whole program: engine, report, run, window, end-to-end
#   tools/test.sh asan   the same, but the benchmarks, under AddressSanitizer + UndefinedBehaviorSanitizer
# Warnings are errors here. The tests run in parallel, one for each processor (KNIGHT_TEST_JOBS
# to choose); each has a working folder and settings of its own. Exits non-zero when anything
# fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/deps.sh"
knight_install_deps

preset=${1:-dev}
cd "$root"
cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build --preset "$preset"
ctest --preset "$preset" --parallel "${KNIGHT_TEST_JOBS:-$(nproc)}"
