#!/usr/bin/env bash
# Installs what is missing, builds the program out of the source tree and opens its window.
# The program writes its files into the directory this is called from.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/deps.sh"
knight_install_deps

(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target knight5)
exec "$root/build/release/src/app/knight5"
