#!/usr/bin/env bash
# Runs the installed program as a new user would, on a virtual X display: an empty home
# folder, no arguments, then a second copy, then a portable "devuser" folder beside the
# program, data files named on the command line, and a file that is not a data file. Message
# boxes are answered with xdotool.
# Usage: first_run.sh <build folder>
set -euo pipefail

build=$1
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

step "first start with an empty home folder"
"$exe" 2>>"$work/program.log" &
first=$!
pids+=("$first")
wait_main_windows "$first" 1
[ "$(size_of "$data_file")" = 784 ] || fail "data file: $(size_of "$data_file") bytes"
[ "$(size_of "$preferences")" = 1296 ] || fail "preferences: $(size_of "$preferences") bytes"
main=$(main_windows_of "$first")
height=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: 560x\([0-9]*\).*/\1/p')
[ "$height" -gt 650 ] || fail "no menu bar above the 650 pixels of content ($height)"
before=$(md5sum "$data_file" "$preferences")

step "a second copy says so and ends with 0; the first runs on"
"$exe" 2>>"$work/program.log" &
second=$!
pids+=("$second")
answer_message "$second"
wait_exit "$second"
[ "$exit_code" -eq 0 ] || fail "the second copy did not end with 0 but $exit_code"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
[ "$(main_windows_of "$first" | wc -l)" -eq 1 ] || fail "the first copy's window is gone"
[ "$(md5sum "$data_file" "$preferences")" = "$before" ] || fail "the second copy changed files"

step "Ctrl+Q quits"
quit_with_ctrl_q "$first"

step "a devuser folder beside the program holds the files"
mkdir "$prefix/bin/devuser"
"$exe" 2>>"$work/program.log" &
portable=$!
pids+=("$portable")
wait_main_windows "$portable" 1
[ "$(size_of "$prefix/bin/devuser/Documents/Hourvane Data")" = 784 ] ||
    fail "no data file in devuser/Documents"
[ "$(size_of "$prefix/bin/devuser/Preferences/Hourvane Preferences")" = 1296 ] ||
    fail "no preferences in devuser/Preferences"
quit_with_ctrl_q "$portable"
rm -r "$prefix/bin/devuser"

step "files on the command line: one window each, the same file once"
mkdir "$work/files"
"$exe" "$work/files/Work.hvndb" "$work/files/Home.hvndb" "$work/files/Work.hvndb" 2>>"$work/program.log" &
named=$!
pids+=("$named")
wait_main_windows "$named" 2
sleep 1
[ "$(main_windows_of "$named" | wc -l)" -eq 2 ] || fail "the same file opened twice"
quit_with_ctrl_q "$named"

# Runs the program with the arguments given, answers its two messages (what is wrong with the
# file, then why the run ends) and checks that it ends with 0 without opening a window.
run_to_messages_and_end() {
    "$exe" "$@" 2>>"$work/program.log" &
    local pid=$!
    pids+=("$pid")
    answer_message "$pid"
    answer_message "$pid"
    wait_exit "$pid"
    [ "$exit_code" -eq 0 ] || fail "did not end with 0 but $exit_code"
}

step "a file that is not a data file: its messages, then the end with 0"
printf 'not a data file at all' >"$work/files/Notes"
run_to_messages_and_end "$work/files/Notes"
[ "$(cat "$work/files/Notes")" = "not a data file at all" ] || fail "the file was changed"

step "unreadable preferences: deleted, said so, the end with 0"
printf 'not a block file' >"$preferences"
run_to_messages_and_end
[ ! -e "$preferences" ] || fail "the preferences file was not deleted"

echo "first run: ok"
