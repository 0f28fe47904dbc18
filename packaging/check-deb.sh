#!/usr/bin/env bash
# Checks a Debian package of the program before anyone installs it: the files a desktop needs
# are in it, it depends on nothing that only building needs, and its desktop entry and AppStream
# file pass their validators.
#   packaging/check-deb.sh PACKAGE.deb
# Needs dpkg-deb, desktop-file-validate and appstreamcli (tools/package.sh installs them).
# Exits non-zero when any check fails.
set -euo pipefail
deb=$1
id=org.example.knight5

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

files=$(dpkg-deb --contents "$deb" | awk '{print $1, $NF}')
expect_file() {
    local mode=$1 path=$2
    grep -qxF -e "$mode ./$path" <<<"$files" || fail "no $path of mode $mode in the package"
}
expect_file -rwxr-xr-x usr/bin/knight5
# The window's code and the command line's, which the program loads only when it needs them.
for module in knight5-window knight5-cli; do
    grep -qE -e "^-rw-r--r-- \./usr/lib/([^/]+/)?knight5/$module\.so\$" <<<"$files" ||
        fail "no $module.so of mode -rw-r--r-- under usr/lib in the package"
done
expect_file -rw-r--r-- "usr/share/applications/$id.desktop"
expect_file -rw-r--r-- "usr/share/metainfo/$id.metainfo.xml"
expect_file -rw-r--r-- usr/share/doc/knight5/copyright
expect_file -rw-r--r-- usr/share/doc/knight5/README.md.gz
expect_file -rw-r--r-- usr/share/man/man1/knight5.1.gz
expect_file -rw-r--r-- usr/share/man/ru/man1/knight5.1.gz
for size in 16 32 48 64 128 256; do
    expect_file -rw-r--r-- "usr/share/icons/hicolor/${size}x${size}/apps/knight5.png"
done
expect_file -rw-r--r-- usr/share/icons/hicolor/scalable/apps/knight5.svg

# Whoever installs the program needs its libraries, its fonts and Qt's Russian texts (a Recommends
# would be left out by --no-install-recommends), not a compiler or the files that building
# against a library takes.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
IFS=',' read -ra entries <<<"$depends"
for entry in "${entries[@]}"; do
    name=$(awk '{print $1}' <<<"$entry")
    case $name in
    *-dev | g++* | gcc* | cpp* | clang* | cmake* | ninja-build) fail "depends on $name" ;;
    esac
done
for needed in libqt6widgets6 fonts-liberation2 qt6-translations-l10n; do
    grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "does not depend on $needed"
done

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb --extract "$deb" "$tree"
# It reports warnings and hints with a success status: any word from it counts.
if ! said=$(desktop-file-validate "$tree/usr/share/applications/$id.desktop" 2>&1) || [[ -n $said ]]; then
    echo "$said" >&2
    fail "desktop-file-validate"
fi
# The tree as a whole: the AppStream file, and the desktop entry it names as its launcher.
appstreamcli validate-tree --no-net --strict "$tree" || fail "appstreamcli validate-tree"

if ((failed)); then
    echo "$deb: the package is not as it should be" >&2
    exit 1
fi
echo "$deb: files, dependencies, desktop entry and AppStream file checked"
