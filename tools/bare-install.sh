#!/usr/bin/env bash
# Tries the Debian package as a fresh machine takes it: makes a bare Debian 12 in a temporary
# folder (debootstrap, minbase), installs the package there with apt, starts the menu entry's
# command as an ordinary user on a virtual X server, runs a search from a5, then removes the
# package and looks for anything of it left behind. Needs root and Debian's package servers, and
# takes a few minutes; CI does not run it.
#   tools/bare-install.sh [PACKAGE.deb]   (default: the newest one under build/package)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[[ $(id -u) -eq 0 ]] || {
    echo "$0 needs root: it makes a chroot" >&2
    exit 1
}
source "$root/tools/deps.sh"
knight_install_deps debootstrap xvfb xdotool x11-utils

deb=$(realpath "${1:-$(ls -t "$root"/build/package/knight5_*.deb | head -n 1)}")
bare=$(mktemp -d)
chmod 755 "$bare" # it becomes /, which everyone must be able to enter
xvfb= app=
cleanup() {
    set +e
    [[ -n $app ]] && kill "$app" 2>/dev/null
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    umount "$bare/tmp/.X11-unix" "$bare/proc" 2>/dev/null
    # Never remove a folder with something still mounted in it.
    if findmnt -rn -o TARGET | grep -q "^$bare/"; then
        echo "left $bare in place: something is still mounted in it" >&2
    else
        rm -rf --one-file-system "$bare"
    fi
}
trap cleanup EXIT

log=$bare.log
step() { echo "== $*"; }
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
in_bare() { chroot "$bare" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

step "making a bare Debian 12 in $bare (its log: $log)"
debootstrap --variant=minbase bookworm "$bare" >"$log" 2>&1 || fail "debootstrap; see $log"
mount -t proc proc "$bare/proc"
in_bare apt-get update -q >>"$log" 2>&1
before=$(in_bare dpkg-query -W -f='${Package}\n' | wc -l)

step "installing $(basename "$deb") with apt, as a user would"
cp "$deb" "$bare/root/"
in_bare sh -c "cd /root && apt-get install -y ./$(basename "$deb")" >"$log.install" 2>&1 ||
    fail "apt-get install; see $log.install"
grep -E 'newly installed|disk space' "$log.install"
echo "packages: $before before, $(in_bare dpkg-query -W -f='${Package}\n' | wc -l) after"
in_bare dpkg-query -W -f='Installed-Size: ${Installed-Size} KiB\nDepends: ${Depends}\n' knight5
if in_bare dpkg-query -W -f='${Package}\n' | grep -E -- '-dev$|^(gcc|g\+\+|cpp)(-[0-9]+)?$|^cmake$'; then
    fail "a build tool or development package came with it"
fi
in_bare sh -c 'command -v knight5' || fail "knight5 is not on the PATH"
desktop=$bare/usr/share/applications/org.example.knight5.desktop
[[ -f $desktop ]] || fail "no menu entry"
command=$(sed -n 's/^Exec=//p' "$desktop")

step "starting the menu entry's command, '$command', as an ordinary user"
for n in $(seq 150 250); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || break
done
export DISPLAY=:$n
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
deadline=$((SECONDS + 20))
until xdpyinfo >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "Xvfb did not start"
    sleep 0.1
done
mkdir -p "$bare/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$bare/tmp/.X11-unix"
in_bare useradd --create-home user
chroot --userspec=user:user "$bare" env -i HOME=/home/user PATH=/usr/local/bin:/usr/bin:/bin \
    LANG=C.UTF-8 DISPLAY="$DISPLAY" sh -c "cd && exec $command" >>"$log" 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --classname knight5 | head -n 1) ||
    fail "no window appeared"
xdotool windowfocus --sync "$window"
report=$bare/home/user/knight5a5pr.htm
# A window that has just been mapped may not take keys yet: type until the report appears.
for attempt in 1 2 3 4 5; do
    xdotool key --delay 30 BackSpace BackSpace
    xdotool type --delay 30 a5
    xdotool key Return
    deadline=$((SECONDS + 5))
    until [[ -f $report ]] || ((SECONDS >= deadline)); do sleep 0.1; done
    [[ -f $report ]] && break
done
[[ -f $report ]] || fail "no run from a5"
summary='The number of solutions =  304'
deadline=$((SECONDS + 30))
until grep -q "$summary" "$report" || ((SECONDS >= deadline)); do sleep 0.2; done
grep -q "$summary" "$report" || fail "the run from a5 did not report its 304 tours"
echo "the window opened and a run from a5 wrote its report"
kill "$app"
wait "$app" 2>/dev/null || true
app=
rm -f "$report" "$bare/root/$(basename "$deb")"

step "removing the package"
in_bare apt-get remove -y knight5 >>"$log" 2>&1 || fail "apt-get remove; see $log"
in_bare dpkg-query -W knight5 >/dev/null 2>&1 && fail "dpkg still knows knight5"
left=$(in_bare find / -xdev -iname '*knight5*' -not -path '/proc/*')
[[ -z $left ]] || fail "left behind: $left"
echo "nothing of knight5 is left"
rm -f "$log" "$log.install"
