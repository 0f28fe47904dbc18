#!/usr/bin/env bash
# Makes the Debian package twice from scratch (tools/package.sh, each time in an emptied
# build/package) and checks that the two files are the same, byte for byte. Prints both hashes.
#   tools/reproducible.sh
# Exits non-zero when the package cannot be made or the two builds differ.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

first=$(mktemp "${TMPDIR:-/tmp}/knight5-first.XXXXXX.deb")
trap 'rm -f "$first"' EXIT
build_once() {
    rm -rf build/package
    tools/package.sh >/dev/null
}

build_once
deb=$(ls build/package/knight5_*.deb)
cp "$deb" "$first"
build_once
sha256sum "$first" "$deb"
if ! cmp -s "$first" "$deb"; then
    echo "two builds of the same tree gave different packages" >&2
    exit 1
fi
echo "$deb: the same bytes from two builds"
