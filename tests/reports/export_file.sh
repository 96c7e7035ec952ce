#!/usr/bin/env bash
# Exports a small data file with the installed program as a user does, on a virtual X display
# driven with xdotool: the data file named on the command line, File > Export..., a title and a
# range typed in "Print Options", the file named in the save dialog; then the file written is
# compared byte for byte with the expected one.
# Usage: export_file.sh <build folder> <make_report_fixture program>
set -euo pipefail

build=$1
make_fixture=$2
source "$(dirname "$0")/../support/installed_program.sh"
# The dates and times of the expected file are in the US English forms.
export LANG=en_US.UTF-8
unset LC_ALL LC_TIME LC_NUMERIC
unset QT_QPA_PLATFORMTHEME

# The shown window of the process with this exact title; waits for it.
window_named() {
    local pid=$1 title=$2 i w
    for i in $(seq 1 600); do
        for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
            if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$title" ]; then
                echo "$w"
                return 0
            fi
        done
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for \"$title\""
        sleep 0.1
    done
    fail "no window \"$title\""
}
# Waits until a window is no longer shown.
wait_gone() {
    local pid=$1 w=$2 i
    for i in $(seq 1 600); do
        xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$w" || return 0
        sleep 0.1
    done
    fail "a window stayed open"
}
# Clicks at (x, y) within a window.
click_in() {
    local w=$1 x=$2 y=$3 X Y
    eval "$(xdotool getwindowgeometry --shell "$w")"
    X=$((X + x))
    Y=$((Y + y))
    xdotool mousemove --sync "$X" "$Y" click 1
    sleep 0.2
}

step "the data file and the export it must give"
"$make_fixture" "$work/Small.hvndb" "$work/expected.txt"

step "the data file opens in a main window"
"$exe" "$work/Small.hvndb" 2>>"$work/program.log" &
program=$!
pids+=("$program")
main=$(window_named "$program" Hourvane)
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"

step "File > Export... opens Print Options with its export box ticked"
click_in "$main" 20 10 # the File menu's title, at the left of the window's menu bar
# New Entry..., Quick Entry..., Close, then Export...
xdotool key Down Down Down Down Return
options=$(window_named "$program" "Print Options")
xdotool windowfocus --sync "$options"
sleep 0.3

step "a title and a range are typed, and OK pressed"
# The title field has the focus with its text selected.
xdotool type --delay 20 "Week 11"
# The "Range" tab lies right of "All" at the top left of the panel (20, 80).
click_in "$options" 90 92
click_in "$options" 200 212 # From Date
xdotool type --delay 20 "3/11/24"
click_in "$options" 200 244 # To Date
xdotool type --delay 20 "3/13/24"
xdotool key Return
wait_gone "$program" "$options"

step "the save dialog suggests the title; a path is given"
save=$(window_named "$program" "Hourvane Export")
xdotool windowfocus --sync "$save"
sleep 0.5
# The suggested name is selected in the name field, which has the focus.
xdotool key ctrl+a
xdotool type --delay 10 "$work/Week 11.txt"
xdotool key Return
wait_gone "$program" "$save"

step "the file holds the expected bytes"
for i in $(seq 1 300); do
    [ -e "$work/Week 11.txt" ] && break
    sleep 0.1
done
[ -e "$work/Week 11.txt" ] || fail "no file was written"
if ! cmp "$work/Week 11.txt" "$work/expected.txt"; then
    diff <(cat -A "$work/expected.txt") <(cat -A "$work/Week 11.txt") >&2 || true
    fail "the export differs from the expected file"
fi
ls -A "$work" | grep -q '^\.Week 11' && fail "a temporary file was left behind"

step "Ctrl+Q quits"
xdotool windowfocus --sync "$main"
xdotool key ctrl+q
for i in $(seq 1 300); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program" 2>/dev/null && fail "the program did not end"
code=0
wait "$program" || code=$?
[ "$code" -eq 0 ] || fail "the program ended with $code"

echo "export by the installed program: ok"
