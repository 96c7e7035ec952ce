#!/usr/bin/env bash
# Ends the installed program with SIGTERM, SIGHUP and SIGINT, as a desktop's log-out, a closed
# terminal and Ctrl+C do: each time it quits as the Quit command does, with exit code 0, after
# its main window has written its view state into the data file.
# Usage: quit_signals.sh <build folder>
set -euo pipefail

build=$1
if [ -z "${HOURVANE_ON_XVFB:-}" ]; then
    HOURVANE_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
fi

work=$(mktemp -d)
pid=
cleanup() {
    [ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/program.log" ] && cat "$work/program.log" >&2
    exit 1
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
exe=$work/prefix/bin/hourvane
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan-system.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export HOME=$work/home
export XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CONFIG_DIRS SESSION_MANAGER
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
data_file=$HOME/Documents/"Hourvane Data"

for signal in TERM HUP INT; do
    echo "-- SIG$signal"
    # Job control, so that the program does not start with SIGINT ignored as background
    # commands of a script otherwise do.
    set -m
    "$exe" 2>>"$work/program.log" &
    pid=$!
    set +m
    for i in $(seq 1 200); do
        [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended before showing its window"
        sleep 0.1
    done
    [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ] || fail "no window"
    sleep 0.5
    before=$(stat -c %y "$data_file")
    kill -s "$signal" "$pid"
    for i in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "SIG$signal did not end the program"
    code=0
    wait "$pid" || code=$?
    pid=
    [ "$code" -eq 0 ] || fail "SIG$signal ended the program with $code, not as Quit does"
    [ "$(stat -c %y "$data_file")" != "$before" ] ||
        fail "SIG$signal ended the program without saving the view state"
    [ ! -e "$(dirname "$data_file")/.Hourvane Data.lock" ] || fail "the data file is still locked"
done
echo "quit signals: ok"
