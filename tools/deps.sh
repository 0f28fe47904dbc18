# Installs the Debian packages that building and testing need, when any is missing.
# Sourced by the other scripts; uses sudo when not run as root.

knight_packages=(
    cmake ninja-build g++
    qt6-base-dev libgtest-dev libbenchmark-dev
    # The search overview saves its picture as SVG through Qt's own writer.
    qt6-svg-dev
    # Liberation Serif has the metrics of Times New Roman and Cyrillic letters; without it two-digit
    # numbers no longer fit a grid cell.
    fonts-liberation2
    # The end-to-end test drives the real program on a virtual X server.
    xvfb xauth xdotool x11-utils
)

knight_install_deps() {
    local missing=() p
    for p in "${knight_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    local as_root=()
    [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
