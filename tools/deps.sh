# Installs the Debian packages that building, testing and packaging need, when any is missing.
# Sourced by the other scripts; run on its own, it installs what building and testing need:
#   tools/deps.sh
# Installing needs root: the scripts use sudo when not run as root, and say what to do when that
# is not possible.

# What building the program needs; Qt's Russian texts (qtbase_ru.qm) are built into the program
# from qt6-translations-l10n.
knight_build_packages=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n)

# What building, running and testing everything needs: tools/test.sh and tools/run.sh.
knight_packages=(
    "${knight_build_packages[@]}"
    libgtest-dev libbenchmark-dev
    # Liberation Serif has the metrics of Times New Roman and Cyrillic letters; without it two-digit
    # numbers no longer fit a grid cell.
    fonts-liberation2
    # The end-to-end test drives the real program on a virtual X server.
    xvfb xauth xdotool x11-utils
)

# What making and checking the Debian package needs: tools/package.sh. dpkg-shlibdeps (in
# dpkg-dev) and file find the libraries the program links to.
knight_package_packages=(
    "${knight_build_packages[@]}"
    dpkg-dev file desktop-file-utils appstream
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
