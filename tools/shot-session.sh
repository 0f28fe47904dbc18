# What the picture-taking scripts share: the packages for grabbing a window, the release build of
# the program, and the program started on a virtual X server (tests/e2e/xsession.sh).
# Sourced; `root` must be the repository's root.
#   shot_session_start        installs, builds, starts; sets DISPLAY, WORKDIR and WINDOW
#   shot_window WINDOW OUT    writes the window's picture to OUT as PNG
#   shot_step_full_screen     after a run from a1, opens the step window with F3 and makes it
#                             fill the 1366x768 screen with F11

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

shot_step_full_screen() {
    xsession_run a1
    xdotool key F3
    local step
    step=$(timeout 20 xdotool search --sync --onlyvisible --name 'Шаг поиска' | head -n 1)
    [[ -n $step ]] || { echo "the step window did not open" >&2; exit 1; }
    xdotool windowfocus --sync "$step"
    xdotool key F11
    # The virtual screen has no window manager to carry out full screen: do as one would, give
    # the window the whole screen.
    xdotool windowmove --sync "$step" 0 0
    xdotool windowsize --sync "$step" 1366 768
}
