#!/usr/bin/env bash
# What a blind user hears: the real program on a virtual X server with the accessibility bus and
# Orca, the screen reader, whose speech is written to a log instead of a voice. The program is
# driven by keys, as such a user drives it, and each check waits for a line Orca spoke.
# Usage: reader_test.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# A session bus of its own, where the accessibility bus is found.
if [[ -z ${READER_SESSION:-} ]]; then
    exec env READER_SESSION=1 dbus-run-session -- "$0" "$@"
fi
for tool in orca Xvfb xdotool xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 1; }
done
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [[ -x $candidate ]] && { launcher=$candidate; break; }
done
[[ -n $launcher ]] || { echo "$0: at-spi-bus-launcher is missing" >&2; exit 1; }

# Orca's settings, caches and the program's files in a home of the test's own: whoever runs it,
# root or not, nothing of theirs is read or written.
home=$(mktemp -d)
pids=()
stop() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$home"
}
trap stop EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
    XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/runtime READER_SPOKEN=$home/spoken.log
mkdir -p "$XDG_DATA_HOME/orca" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$home/work"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$here/orca-customizations.py" "$XDG_DATA_HOME/orca/"
: >"$READER_SPOKEN"

# Polls `command` every 0.05 s until it succeeds or `seconds` have passed.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

"$launcher" >/dev/null 2>&1 &
pids+=($!)
number=$home/display
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
pids+=($!)
wait_for 20 test -s "$number" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$number")
wait_for 20 xdpyinfo >/dev/null 2>&1 || { echo "Xvfb does not answer" >&2; exit 1; }

# Orca starts only while no other Orca of the user runs, which it asks pgrep; and --replace would
# kill them all, a desktop's own or another test's. This one is alone on buses of its own: the
# pgrep it finds says so.
mkdir "$home/bin"
cat >"$home/bin/pgrep" <<'END'
#!/bin/sh
case " $* " in *" -x orca "*) exit 1 ;; esac
exec /usr/bin/pgrep "$@"
END
chmod +x "$home/bin/pgrep"
PATH=$home/bin:$PATH orca >"$home/orca.out" 2>&1 &
pids+=($!)

# heard TEXT [SECONDS]: waits until Orca has spoken a line holding TEXT since the last mark;
# heard_line LINE: a line that is LINE and nothing else.
mark=0
previous=0
match=-F
heard_line() { match=-Fx heard "$@"; }
heard() {
    local text=$1 seconds=${2:-20}
    if wait_for "$seconds" spoken_since_mark "$text" >/dev/null; then
        echo "PASS: heard «$(spoken_since_mark "$text" | head -n 1)»"
        previous=$mark
        mark=$(wc -l <"$READER_SPOKEN")
        return 0
    fi
    echo "FAIL: never heard «$text»; Orca said since the last check:" >&2
    tail -n "+$((mark + 1))" "$READER_SPOKEN" | sed 's/^/    /' >&2
    exit 1
}
spoken_since_mark() { tail -n "+$((mark + 1))" "$READER_SPOKEN" | grep "$match" -- "$1"; }
# also_heard TEXT: heard, in any order with what the last check heard.
also_heard() {
    mark=$previous
    heard "$@"
}
# Forgets what was said so far: the next check hears only what comes after.
hush() { mark=$(wc -l <"$READER_SPOKEN"); }

heard "Screen reader on" 60

(cd "$home/work" && exec env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program") \
    >"$home/program.out" 2>&1 &
pids+=($!)
window=$(timeout 30 xdotool search --sync --onlyvisible --classname knight5 | head -n 1)
[[ -n $window ]] || { echo "the program's window did not appear" >&2; exit 1; }
# There is no window manager: the window is given the focus, and Orca hears it come.
xdotool windowfocus --sync "$window"
heard "Начальное поле"

key() { hush; xdotool key --delay 40 "$@"; }

# The start-square box: a character it refuses, Enter before the square is whole, then a run.
key x
heard "Этот знак не подходит"
key a Return
heard "Начальное поле не набрано"
key 1 Return
heard "Найдено решений 304. Сделано пробных ходов конём 3470158" 60

# F1: the window's keys, read from the first line; Escape goes back to where the focus was.
key F1
heard "Клавиши окна «Главное окно»"
key Escape
heard "Начальное поле"

# The tours on the upper grid, by its keys: the first and the next one, each said at once.
key Tab Tab Tab
heard "Показ решений"
key Home
heard "Решение 1 из 304"
key Right
heard "Решение 2 из 304"
key space
heard "Показ решений остановлен"

# The replay on the lower grid: a step forward from the first one.
key Tab Tab Tab
heard "Повтор поиска"
key Home
heard "Шаг поиска 1 из 3 470 158"
key Right
heard "Шаг поиска 2 из 3 470 158"
# Cell by cell, from a1, with Ctrl and the arrows; the arrows alone still move the replay.
key ctrl+Right
heard_line "notification b1: пусто."
key ctrl+Up ctrl+Up
heard_line "notification b3: ход 2."

# The replay's speed bar to its fastest, 1 ms a step.
key Tab Tab
heard "Скорость повтора поиска"
also_heard "notification 1000 мс на ход"
key Home
heard_line "notification 1 мс на ход."
if tail -n "+$((previous + 1))" "$READER_SPOKEN" | grep -qx "1"; then
    echo "FAIL: the bare value was said as well" >&2
    exit 1
fi

# The step window on the step shown, and a step by its keys: its sentence is said, and the main
# window, whose replay it is, says nothing over it.
key F3
heard "Шаг поиска — a1"
also_heard "Доска шага поиска image"
key Right
heard "Шаг поиска 3 из 3 470 158: конь прыгает с b3 на c5 (прыжок 1), это его 3-й ход."
if spoken_since_mark "notification Шаг поиска 3 из 3 470 158." >/dev/null; then
    echo "FAIL: the main window spoke over the step window" >&2
    exit 1
fi

# The replay going on at 1 ms a step, followed by both windows: Tab is still heard at once.
key space
heard "Повтор поиска идёт"
started=$(date +%s%N)
key Tab
heard "Предыдущее решение push button"
elapsed=$((($(date +%s%N) - started) / 1000000))
echo "Tab heard after $elapsed ms"
# Once Orca falls behind it takes tens of seconds to speak again: a second is room enough for a
# busy machine, and far from that.
((elapsed <= 1000)) || { echo "FAIL: Tab heard only after $elapsed ms" >&2; exit 1; }

# The step window's own keys on F1, while the replay runs on; Escape goes back.
key F1
heard "Клавиши окна «Шаг поиска»"
key Escape
heard "Шаг поиска — a1"

# «Угадай шаг» chosen by keys alone from the lesson's menu, found by what Orca says: Tab until
# the menu's button, then down its items.
# seek KEY TEXT: presses KEY until Orca says TEXT, at most 30 times.
seek() {
    local k=$1 text=$2 n
    for n in $(seq 30); do
        key "$k"
        if wait_for 5 spoken_since_mark "$text" >/dev/null; then
            heard "$text"
            return 0
        fi
    done
    heard "$text" 0
}
seek Tab "Урок"
key space
seek Down "Угадай шаг: каждый шаг"
key Return
# The question, said at once, and the focus on the board, where the answers are.
heard "Угадай шаг: что дальше? Прыжок 1–8 или Backspace — назад. Угадано 0 из 0, подряд 0."
also_heard "Доска шага поиска"
# An answer from wherever the focus is: Tab away from the board first.
key Tab
heard "push button"
key 1
heard "из 1, подряд"
echo "spoken in the quiz:"
tail -n 4 "$READER_SPOKEN" | sed 's/^/    /'
