#!/usr/bin/env bash
# The Windows command line under Wine against the Linux build's: for each start square, the
# results list on standard output, the report and the exit status must be the same to the byte.
# a5 has tours, a2 none; a text that is no square must be refused alike.
#   cli_test.sh WINDOWS_PROGRAM_DIR LINUX_PROGRAM
set -euo pipefail
windows=$1/knight5-cli.exe
linux=$2
wine=$(dirname "${BASH_SOURCE[0]}")/wine.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run SIDE ARGUMENT...: runs one side in a folder of its own; out, err and status land there.
run() {
    local side=$1
    shift
    mkdir -p "$work/$side"
    local status=0
    if [[ $side == windows ]]; then
        (cd "$work/$side" && "$wine" "$windows" "$@" >out 2>err) || status=$?
    else
        (cd "$work/$side" && "$linux" "$@" >out 2>err) || status=$?
    fi
    echo "$status" >"$work/$side/status"
}

same() {
    local what=$1 file=$2
    if cmp -s "$work/linux/$file" "$work/windows/$file"; then
        echo "PASS: $what"
    else
        echo "FAIL: $what differs between Linux and Windows"
        cmp "$work/linux/$file" "$work/windows/$file" | head -n 3 || true
        failures=$((failures + 1))
    fi
}

for square in a5 a2; do
    rm -rf "$work/linux" "$work/windows"
    run linux --square "$square"
    run windows --square "$square"
    same "$square: the results list" out
    same "$square: the exit status" status
    same "$square: the report knight5${square}pr.htm" "knight5${square}pr.htm"
done

rm -rf "$work/linux" "$work/windows"
run linux --square f9
run windows --square f9
same "f9: the exit status" status
same "f9: the message" err
if [[ -n $(ls "$work/windows" | grep -v -x -e out -e err -e status) ]]; then
    echo "FAIL: a refused square left files on Windows"
    failures=$((failures + 1))
fi

((failures == 0))
