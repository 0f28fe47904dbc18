#!/usr/bin/env bash
# Formats every C++ source of the tree with .clang-format, or checks that it is formatted.
#   tools/format.sh         rewrites the sources in place
#   tools/format.sh check   changes nothing; names each source that differs and exits non-zero
# clang-format is Debian 12's, version 14, installed when missing: another version may lay out
# the same code differently.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/deps.sh"

case ${1:-} in
'') mode=(-i) ;;
check) mode=(--dry-run -Werror) ;;
*)
    echo "usage: tools/format.sh [check]" >&2
    exit 1
    ;;
esac

knight_install_deps clang-format
cd "$root"
# Every .cpp and .h outside the build folders, in a fixed order.
mapfile -d '' sources < <(find . \( -path ./build -o -path ./.git \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if ! clang-format "${mode[@]}" "${sources[@]}"; then
    echo "Not formatted as .clang-format says ($(clang-format --version)); tools/format.sh" \
        "formats them." >&2
    exit 1
fi
