#!/usr/bin/env bash
# Takes the README's Windows picture: the installer run under Wine, the program started from its
# Start menu entry on a Wine desktop that draws the window's frame, a few seconds after a run
# from a5.
#   tools/windows-shot.sh [OUTPUT.png]     (default docs/windows.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/windows.png}")
source "$root/tools/deps.sh"
knight_install_deps x11-apps imagemagick
"$root/tools/windows.sh"
(cd "$root" && cmake --preset dev >/dev/null && cmake --build --preset dev --target knight5)
KNIGHT_WINDOWS_SHOT=$out "$root/tests/windows/installer_test.sh" \
    "$(ls "$root"/build/package/knight5-*-win64-setup.exe)" "$root/build/dev/src/app/knight5"
