# What the picture-taking scripts share: the packages for grabbing a window, the release build of
# the program, and the program started on a virtual X server (tests/e2e/xsession.sh).
# Sourced; `root` must be the repository's root.
#   shot_session_start        installs, builds, starts; sets DISPLAY, WORKDIR and WINDOW
#   shot_window WINDOW OUT    writes the window's picture to OUT as PNG

shot_session_start() {
    source "$root/tools/deps.sh"
    knight_packages+=(x11-apps imagemagick)
    knight_install_deps
    (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target knight5)
    source "$root/tests/e2e/xsession.sh"
    xsession_start "$root/build/release/src/app/knight5"
}

shot_window() {
    # Debian's convert, not a stand-in that may come first on the PATH.
    xwd -silent -id "$1" | /usr/bin/convert xwd:- "$2"
    echo "$2"
}
