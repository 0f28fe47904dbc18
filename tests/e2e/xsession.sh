# Starts a virtual X server and the program in a fresh working directory, with the program's
# window found and focused. Sourced by the end-to-end test and the screenshot tool; everything
# started here is stopped when the sourcing shell exits.
#   xsession_start COMMAND...   sets DISPLAY, WORKDIR and WINDOW; the window is found by its
#                               class, XSESSION_CLASS (knight5 unless set); the screen is
#                               XSESSION_SCREEN (1280x800x24 unless set)
#   xsession_run SQUARE      types SQUARE and Enter until the run's report appears

xsession_pids=()
xsession_stop() {
    local p
    for p in "${xsession_pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${xsession_pids[@]}"; do wait "$p" 2>/dev/null || true; done
    [[ -n ${WORKDIR:-} ]] && rm -rf "$WORKDIR"
}
trap xsession_stop EXIT

# Polls `command` every 0.1 s until it succeeds or `seconds` have passed.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

xsession_start() {
    # The server picks a free display number itself and tells it once it listens: a number
    # picked here could be taken by another server starting at the same time, as tests running
    # in parallel start theirs.
    local number
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${XSESSION_SCREEN:-1280x800x24}" -nolisten tcp \
        3>"$number" >/dev/null 2>&1 &
    xsession_pids+=($!)
    wait_for 20 test -s "$number" || { echo "Xvfb did not start" >&2; rm -f "$number"; return 1; }
    export DISPLAY=:$(head -n 1 "$number")
    rm -f "$number"
    wait_for 20 xdpyinfo >/dev/null 2>&1 || { echo "Xvfb does not answer" >&2; return 1; }

    WORKDIR=$(mktemp -d)
    (cd "$WORKDIR" && exec "$@") &
    xsession_pids+=($!)
    # There is no window manager: find the window by its program and give it the focus.
    WINDOW=$(timeout "${XSESSION_TIMEOUT:-20}" xdotool search --sync --onlyvisible \
        --classname "${XSESSION_CLASS:-knight5}" | head -n 1)
    [[ -n $WINDOW ]] || { echo "the program's window did not appear" >&2; return 1; }
    xdotool windowfocus --sync "$WINDOW"
}

xsession_run() {
    local square=$1 attempt
    # A window that has just been mapped may not take keys yet, and nothing outside the program
    # tells when it does; so clear the box and type again until the run's report appears.
    for attempt in 1 2 3 4 5; do
        xdotool key --delay 30 BackSpace BackSpace
        xdotool type --delay 30 "$square"
        xdotool key Return
        wait_for 5 test -f "$WORKDIR/knight5${square}pr.htm" && return 0
    done
    echo "no run started from $square" >&2
    return 1
}
