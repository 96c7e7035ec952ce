#!/usr/bin/env bash
# Runs the installed program as a new user would, on a virtual X display: an empty home
# folder, no arguments, then a second copy, closing the main window while the about box is
# open and starting again, then a portable "devuser" folder beside the program, data files
# named on the command line, and a file that is not a data file. Message boxes are answered
# and menus driven with xdotool.
# Usage: first_run.sh <build folder>
set -euo pipefail

build=$1
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

# Opens Help > About Hourvane from the keyboard (Alt takes the menu bar, Left wraps round to
# Help, Up from its first item to its last, File Doctor..., and Up again to About) and waits
# for the about box.
open_about() {
    local pid=$1 w i
    w=$(main_windows_of "$pid" | sed -n 1p)
    xdotool windowfocus --sync "$w"
    for key in alt Left Down Up Up Return; do
        xdotool key "$key"
        sleep 0.3
    done
    for i in $(seq 1 300); do
        for w in $(windows_of "$pid"); do
            [ "$(xdotool getwindowname "$w")" = "About Hourvane" ] && return 0
        done
        sleep 0.1
    done
    fail "the about box did not open"
}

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
run_answering 1
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
[ "$(main_windows_of "$first" | wc -l)" -eq 1 ] || fail "the first copy's window is gone"
[ "$(md5sum "$data_file" "$preferences")" = "$before" ] || fail "the second copy changed files"

step "Ctrl+Q quits"
quit_with_ctrl_q "$first"

step "closing the main window with the about box open ends the run with 0"
"$exe" 2>>"$work/program.log" &
about_run=$!
pids+=("$about_run")
wait_main_windows "$about_run" 1
open_about "$about_run"
xdotool windowfocus --sync "$(main_windows_of "$about_run")"
xdotool key ctrl+w
# Every window is gone within 15 seconds (the about box with the main window), and the process
# then ends with 0 (a sanitizer build takes a while longer to check its memory at the end).
for i in $(seq 1 150); do
    [ -z "$(windows_of "$about_run")" ] && break
    sleep 0.1
done
[ -z "$(windows_of "$about_run")" ] || fail "windows are still shown 15 seconds after the close"
wait_exit "$about_run"
[ "$exit_code" -eq 0 ] || fail "closing the main window did not end the run with 0 but $exit_code"

step "started again, it opens its main window (no copy is left running)"
"$exe" 2>>"$work/program.log" &
again=$!
pids+=("$again")
wait_main_windows "$again" 1
sleep 1
[ "$(windows_of "$again" | wc -l)" -eq 1 ] || fail "more than the main window is shown"
quit_with_ctrl_q "$again"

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

step "a file that is not a data file: its messages, then the end with 0"
printf 'not a data file at all' >"$work/files/Notes"
run_answering 2 "$work/files/Notes" # what is wrong with the file, then why the run ends
[ "$(cat "$work/files/Notes")" = "not a data file at all" ] || fail "the file was changed"

step "unreadable preferences: deleted, said so, the end with 0"
printf 'not a block file' >"$preferences"
run_answering 2 # the file deleted, then the run ends
[ ! -e "$preferences" ] || fail "the preferences file was not deleted"

echo "first run: ok"
