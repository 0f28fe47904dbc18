#!/usr/bin/env bash
# Installs what is missing, builds the program and makes its Debian package,
#   build/package/knight5_<version>_<arch>.deb
# then checks the package (packaging/check-deb.sh) and prints its path. Install it with
#   sudo apt-get install ./build/package/knight5_<version>_<arch>.deb
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/deps.sh"
knight_install_deps "${knight_package_packages[@]}"

cd "$root"
# Every time stamp in the package (the files' in its archives, the resources' in the program) is
# the last commit's, so that two builds of one commit give the same bytes. Outside a git tree, a
# SOURCE_DATE_EPOCH already set is kept.
if epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null); then
    export SOURCE_DATE_EPOCH=$epoch
fi
cmake --preset package >/dev/null
cmake --build --preset package
# cpack's chatter only when it fails.
if ! said=$(cpack --preset package 2>&1); then
    echo "$said" >&2
    exit 1
fi
deb=$(ls -t build/package/knight5_*.deb | head -n 1)
packaging/check-deb.sh "$deb"
echo "$root/$deb"
