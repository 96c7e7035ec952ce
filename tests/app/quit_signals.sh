#!/usr/bin/env bash
# Ends the installed program with SIGTERM, SIGHUP and SIGINT, as a desktop's log-out, a closed
# terminal and Ctrl+C do: each time it quits as the Quit command does, with exit code 0, after
# its main window has written its view state into the data file.
# Usage: quit_signals.sh <build folder>
set -euo pipefail

build=$1
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

for signal in TERM HUP INT; do
    step "SIG$signal"
    # Job control, so that the program does not start with SIGINT ignored as background
    # commands of a script otherwise do.
    set -m
    "$exe" 2>>"$work/program.log" &
    run=$!
    set +m
    pids+=("$run")
    wait_main_windows "$run" 1
    sleep 0.5
    before=$(stat -c %y "$data_file")
    kill -s "$signal" "$run"
    for i in $(seq 1 200); do
        kill -0 "$run" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$run" 2>/dev/null && fail "SIG$signal did not end the program"
    code=0
    wait "$run" || code=$?
    [ "$code" -eq 0 ] || fail "SIG$signal ended the program with $code, not as Quit does"
    [ "$(stat -c %y "$data_file")" != "$before" ] ||
        fail "SIG$signal ended the program without saving the view state"
    [ ! -e "$(dirname "$data_file")/.Hourvane Data.lock" ] || fail "the data file is still locked"
done
echo "quit signals: ok"
