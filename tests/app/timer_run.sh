#!/usr/bin/env bash
# Runs the installed program on a virtual X display with a new user's data file: starts the
# timer with Ctrl held (no editor opens), quits, starts the program again, stops the timer and
# records the entry in the editor, quits. The data file, read back through a fresh document,
# then holds one more time entry, under the timer's identifier, from the minute of starting
# to the minute of stopping, and no timer.
# Usage: timer_run.sh <build folder> <list_entries program>
set -euo pipefail

build=$1
list_entries=$2
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

entries() { "$list_entries" "$data_file"; }
minute_now() { date '+%Y-%m-%d %H:%M'; }
# Starts the program and waits for its main window; sets `run` and `main` and focuses it.
start_program() {
    "$exe" 2>>"$work/program.log" &
    run=$!
    pids+=("$run")
    wait_main_windows "$run" 1
    main=$(main_windows_of "$run")
    xdotool windowfocus --sync "$main"
}

step "start the timer with Ctrl held"
start_program
start_before=$(minute_now)
xdotool keydown ctrl
click_timer_button "$main"
xdotool keyup ctrl
start_after=$(minute_now)
for i in $(seq 1 150); do
    entries | grep -q '^timer ' && break
    sleep 0.1
done
entries | grep -q '^timer ' || fail "no timer in the data file: $(entries)"
[ "$(windows_of "$run" | wc -l)" -eq 1 ] || fail "a window opened beside the main window"
timer=$(entries | grep '^timer ')
timer_id=$(echo "$timer" | cut -d' ' -f2)
started=$(echo "$timer" | cut -d' ' -f3,4)
case "${started:0:16}" in
"$start_before" | "$start_after") ;;
*) fail "the timer started at $started, not between $start_before and $start_after" ;;
esac

step "quit: the file keeps the timer"
quit_with_ctrl_q "$run"
[ "$(entries | grep -c '^timer ')" -eq 1 ] || fail "after quitting: $(entries)"
[ "$(entries | grep -c '^entry ')" -eq 0 ] || fail "an entry appeared: $(entries)"

step "stop the timer and record its entry in the editor"
start_program
stop_before=$(minute_now)
click_timer_button "$main"
stop_after=$(minute_now)
editor=
for i in $(seq 1 300); do
    for w in $(windows_of "$run"); do
        [ "$(xdotool getwindowname "$w")" = "Edit Time Card" ] && editor=$w
    done
    [ -n "$editor" ] && break
    sleep 0.1
done
[ -n "$editor" ] || fail "the editor did not open"
# The timer was started while the file had no job: the editor asks for one. Its job field has
# the focus; Return records.
xdotool windowfocus --sync "$editor"
xdotool type --delay 50 "Garden"
xdotool key Return
for i in $(seq 1 300); do
    windows_of "$run" | grep -qx "$editor" || break
    sleep 0.1
done
windows_of "$run" | grep -qx "$editor" && fail "the editor stayed open"
quit_with_ctrl_q "$run"

step "the data file holds the entry and no timer"
[ "$(entries | grep -c '^timer ')" -eq 0 ] || fail "a timer is left: $(entries)"
[ "$(entries | grep -c '^entry ')" -eq 1 ] || fail "not one entry: $(entries)"
entry=$(entries | grep '^entry ')
[ "$(echo "$entry" | cut -d' ' -f2)" = "$timer_id" ] ||
    fail "the entry $entry does not have the timer's identifier $timer_id"
begin=$(echo "$entry" | cut -d' ' -f3,4)
end=$(echo "$entry" | cut -d' ' -f5,6)
[ "$begin" = "${started:0:16}:00" ] || fail "the entry starts at $begin, the timer at $started"
case "${end:0:16}" in
"$stop_before" | "$stop_after") ;;
*) fail "the entry ends at $end, not between $stop_before and $stop_after" ;;
esac
[ "${end:16}" = ":00" ] || fail "the end $end is not on a whole minute"

echo "timer run: ok"
