#!/usr/bin/env bash
# Installs the Debian packages that building, testing and packaging need, when any is missing.
# Sourced by the other scripts; run on its own, it installs what building and testing need:
#   tools/deps.sh
# Installing needs root: the scripts use sudo when not run as root, and say what to do when that
# is not possible.

# What building the program needs. qt6-translations-l10n holds Qt's Russian texts (qtbase_ru.qm),
# which the program loads from Qt's translations folder when it starts; the tests check that they
# load, and the Windows packages carry the file beside the program.
knight_build_packages=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n)

# What building, running and testing everything needs: tools/test.sh and tools/run.sh.
knight_packages=(
    "${knight_build_packages[@]}"
    libgtest-dev libbenchmark-dev
    # Liberation Serif has the metrics of Times New Roman and Cyrillic letters; without it two-digit
    # numbers no longer fit a grid cell.
    fonts-liberation2
    # The step window's layout test runs once more with the system's monospace font set to each
    # of these, as desktops have it: the window asks for its fonts by family and must not change.
    fonts-noto-mono fonts-dejavu-core
    # The end-to-end test drives the real program on a virtual X server.
    xvfb xauth xdotool x11-utils
    # tools/format.sh, which formats the C++ sources and checks that they are formatted.
    clang-format
    # The search's programs in code/, run and compiled by the tests as a class would: Python and
    # Free Pascal (g++ is above).
    python3 fp-compiler
    # The accessibility test listens on a session bus with the accessibility bus on it, as a
    # screen reader does.
    dbus-daemon at-spi2-core
    # The screen-reader test runs Orca and logs what it would speak; speech-dispatcher is the
    # speech server Orca is made for.
    orca speech-dispatcher
)

# What making and checking the Debian package needs: tools/package.sh. dpkg-shlibdeps (in
# dpkg-dev) and file find the libraries the program links to.
knight_package_packages=(
    "${knight_build_packages[@]}"
    dpkg-dev file desktop-file-utils appstream
)

# What the Windows build needs: tools/windows.sh. The MinGW-w64 cross compiler; Linux's Qt for its
# host tools (moc, uic, rcc) and its Russian texts; Wine's headers for the tablet interface that
# Debian's Qt source leaves out; NSIS for the installer; Wine, its fonts and a virtual X server for
# the tests; GoogleTest's source, cross-built for the plain tests.
knight_windows_packages=(
    cmake ninja-build g++ qt6-base-dev qt6-translations-l10n libgtest-dev
    g++-mingw-w64-x86-64-posix mingw-w64-tools libwine-dev nsis
    wine wine64 fonts-wine fonts-liberation2 xvfb xauth xdotool x11-utils xclip
)

# What the browser build needs: tools/web.sh. Debian's emscripten (it brings clang, lld and
# binaryen) for Qt and the program; Linux's Qt for its host tools (moc, uic, rcc) and the Linux
# build the page is compared with; zip for the package; Chromium, driven headless over its DevTools
# protocol by a small Python client, for the tests.
knight_web_packages=(
    cmake ninja-build g++ qt6-base-dev qt6-translations-l10n fonts-liberation2
    emscripten zip chromium python3
)

# knight_install_deps [PACKAGE...]   (default: knight_packages)
# apt's output goes to a log file, shown (its end) only when installing fails.
knight_install_deps() {
    local wanted=("$@") missing=() p
    ((${#wanted[@]})) || wanted=("${knight_packages[@]}")
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    ((${#missing[@]})) || return 0

    local as_root=()
    if [[ $(id -u) -ne 0 ]]; then
        knight_can_sudo || {
            knight_explain_root "${missing[@]}"
            return 1
        }
        as_root=(sudo)
    fi

    # Not under build/: a root that runs this in someone's tree must not make build/ its own.
    local log
    log=$(mktemp "${TMPDIR:-/tmp}/knight5-apt.XXXXXX.log")
    echo "Installing the Debian packages that are missing: ${missing[*]}"
    # sudo would drop DEBIAN_FRONTEND from the environment, so it goes on the command line; the
    # lock timeout waits out an update that happens to be running.
    local apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive
        apt-get -q -o DPkg::Lock::Timeout=300)
    if ! { "${apt[@]}" update && "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; } \
        >"$log" 2>&1; then
        echo "Installing the packages failed; the end of $log:" >&2
        tail -n 20 "$log" >&2
        return 1
    fi
    rm -f "$log"
}

# Makes Debian's source packages known to apt, where only binary ones are: a deb-src entry
# beside each deb entry of the system's sources. tools/windows.sh builds Qt from its source.
knight_enable_deb_src() {
    apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package:' && return 0
    local as_root=()
    if [[ $(id -u) -ne 0 ]]; then
        knight_can_sudo || {
            echo "apt knows no source packages, and adding a deb-src entry needs root rights." >&2
            return 1
        }
        as_root=(sudo)
    fi
    local list=/etc/apt/sources.list.d/knight5-deb-src
    if compgen -G '/etc/apt/sources.list.d/*.sources' >/dev/null; then
        # deb822 files: each stanza of type deb again, as deb-src.
        local f
        for f in /etc/apt/sources.list.d/*.sources; do
            sed 's/^Types:.*$/Types: deb-src/' "$f"
            echo
        done | "${as_root[@]}" tee "$list.sources" >/dev/null
    fi
    if [[ -f /etc/apt/sources.list ]] && grep -q '^deb ' /etc/apt/sources.list; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${as_root[@]}" tee "$list.list" >/dev/null
    fi
    echo "Added deb-src entries for apt: $list.*"
    "${as_root[@]}" apt-get -q -o DPkg::Lock::Timeout=300 update >/dev/null
}

# True when sudo can be used: without a password, or with one typed at a terminal.
knight_can_sudo() {
    command -v sudo >/dev/null 2>&1 || return 1
    sudo -n true 2>/dev/null && return 0
    # Without a terminal sudo can only fail with "a terminal is required".
    { : </dev/tty; } 2>/dev/null || return 1
    echo "Installing the packages that are missing needs root rights: sudo asks for your password."
    sudo -v
}

knight_explain_root() {
    cat >&2 <<EOF
These Debian packages are missing, and installing them needs root rights:
  $*
Install them as root, then run this command again, for example with
  su -c 'apt-get update && apt-get install --no-install-recommends $*'
or have whoever looks after this machine install them (tools/deps.sh lists them all).
EOF
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    knight_install_deps
fi
