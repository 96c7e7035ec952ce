#!/usr/bin/env bash
# Ends the installed program with SIGTERM, SIGHUP and SIGINT, as a desktop's log-out, a closed
# terminal and Ctrl+C do: each time it quits as the Quit command does, with exit code 0, after
# its main window has written its view state into the data file. Then the same after a write
# could not be pushed to the disk, with its message box answered and with it still open: the
# quit shows no box (the text goes to standard error) and ends at once with exit code 0.
# Usage: quit_signals.sh <build folder> <sync_failure library>
set -euo pipefail

build=$1
sync_failure=$2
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
    for i in $(seq 1 600); do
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

# A sanitizer build checks that its runtime is loaded first; the failure library comes first.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
sync_fails=$work/sync-fails
for box in answered open; do
    step "SIGTERM after a failed push to the disk, its message box $box"
    rm -f "$sync_fails"
    : >"$work/failed.log"
    HOURVANE_TEST_SYNC_FAILS=$sync_fails LD_PRELOAD=$sync_failure "$exe" 2>"$work/failed.log" &
    run=$!
    pids+=("$run")
    wait_main_windows "$run" 1
    main=$(main_windows_of "$run")
    xdotool windowfocus --sync "$main"
    touch "$sync_fails"
    # Starting the timer with Ctrl held writes it at once; the write cannot be pushed.
    xdotool keydown ctrl
    click_timer_button "$main"
    xdotool keyup ctrl
    message=
    for i in $(seq 1 300); do
        message=$(windows_of "$run" | grep -vx "$main" | sed -n 1p)
        [ -n "$message" ] && break
        sleep 0.1
    done
    [ -n "$message" ] || fail "no message after the failed write"
    if [ "$box" = answered ]; then
        xdotool windowfocus --sync "$message"
        xdotool key Return
        for i in $(seq 1 150); do
            windows_of "$run" | grep -qx "$message" || break
            sleep 0.1
        done
        windows_of "$run" | grep -qx "$message" && fail "the message box stayed open"
    fi
    kill -s TERM "$run"
    wait_exit "$run" 300 # 30 seconds
    [ "$exit_code" -eq 0 ] || fail "SIGTERM ended the program with $exit_code, not as Quit does"
    grep -q "nothing more will be written" "$work/failed.log" ||
        fail "the quit did not say on standard error why nothing was written: $(cat "$work/failed.log")"
    [ ! -e "$(dirname "$data_file")/.Hourvane Data.lock" ] || fail "the data file is still locked"
done
echo "quit signals: ok"
