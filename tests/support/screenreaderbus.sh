#!/bin/sh
# Runs a window test where a screen reader would meet the program: a virtual X server and a
# session bus with the accessibility bus on it, so that Qt's accessibility is switched on and
# every accessibility event the program sends is made (Qt's offscreen platform has no
# accessibility, and sends none). Usage: screenreaderbus.sh TEST-PROGRAM [ARGUMENTS...]
set -eu
for tool in dbus-run-session xvfb-run; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 1; }
done
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    if [ -x "$candidate" ]; then
        launcher=$candidate
        break
    fi
done
[ -n "$launcher" ] || { echo "$0: at-spi-bus-launcher is missing (package at-spi2-core)" >&2; exit 1; }
# The test waits until Qt has found the accessibility bus.
exec dbus-run-session -- sh -c '
    "$0" &
    bus=$!
    status=0
    xvfb-run -a -s "-screen 0 1366x768x24" \
        env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" || status=$?
    kill "$bus" 2>/dev/null || true
    exit "$status"' "$launcher" "$@"
