#!/usr/bin/env bash
# Takes the README's screenshot: the window under a virtual X server a few seconds after a run
# from a5, with a tour on the upper grid and the replay under way on the lower one.
#   tools/screenshot.sh [OUTPUT.png]     (default docs/screenshot.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/screenshot.png}")
source "$root/tools/deps.sh"
knight_packages+=(x11-apps imagemagick)
knight_install_deps

(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target knight5)
source "$root/tests/e2e/xsession.sh"
xsession_start "$root/build/release/src/window/knight5"

xsession_run a5
# Timer1 shows the first tour 2 s after the run; the replay moves once a second.
sleep 3.5
# Debian's convert, not a stand-in that may come first on the PATH.
xwd -silent -id "$WINDOW" | /usr/bin/convert xwd:- "$out"
echo "$out"
