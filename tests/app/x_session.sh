# The session that the scripts driving the installed program share: the installed program on a
# virtual X display of its own with a new user's empty home folder (installed_program.sh), and
# helpers that find the program's windows, answer its message boxes with xdotool and wait for
# it to end. Sourced with `build` set to the build folder; everything started is ended when the
# script exits.

# shellcheck source=../support/installed_program.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/installed_program.sh"

data_file=$HOME/Documents/"Hourvane Data"
preferences=$HOME/.config/"Hourvane Preferences"

# The shown windows of a process.
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null || true; }
# Its shown main windows: titled "Hourvane" and 560 wide.
main_windows_of() {
    local w
    for w in $(windows_of "$1"); do
        if [ "$(xdotool getwindowname "$w")" = "Hourvane" ] &&
            xdotool getwindowgeometry "$w" | grep -q 'Geometry: 560x'; then
            echo "$w"
        fi
    done
}
# Waits until the process shows `count` main windows.
wait_main_windows() {
    local pid=$1 count=$2 i
    for i in $(seq 1 600); do
        [ "$(main_windows_of "$pid" | wc -l)" -eq "$count" ] && return 0
        kill -0 "$pid" 2>/dev/null || fail "the program ended; expected $count main windows"
        sleep 0.1
    done
    fail "expected $count main windows, found $(main_windows_of "$pid" | wc -l)"
}
# Waits until the process shows a window (a message box), answers it with Return and waits
# until it has gone.
answer_message() {
    local pid=$1 i w
    for i in $(seq 1 600); do
        w=$(windows_of "$pid" | sed -n 1p)
        if [ -n "$w" ]; then
            [ -z "$(main_windows_of "$pid")" ] || fail "a main window is open"
            xdotool windowfocus --sync "$w"
            xdotool key Return
            # Gone before the next box is looked for.
            for i in $(seq 1 600); do
                windows_of "$pid" | grep -qx "$w" || return 0
                sleep 0.1
            done
            fail "the message box stayed open"
        fi
        kill -0 "$pid" 2>/dev/null || fail "the program ended without a message"
        sleep 0.1
    done
    fail "no message box"
}
# Waits for the process to end, within $2 tenths of a second (60 s unless given), and sets
# `exit_code` to its exit code. (Not in a subshell: only this shell can wait for its children.)
wait_exit() {
    local pid=$1 i
    for i in $(seq 1 "${2:-600}"); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end"
    exit_code=0
    wait "$pid" || exit_code=$?
}
# Starts the program with the arguments given, answers its first $1 message boxes in turn, and
# checks that it then ends with 0 without having opened a main window; sets `answered_pid`.
run_answering() {
    local count=$1 i
    shift
    "$exe" "$@" 2>>"$work/program.log" &
    answered_pid=$!
    pids+=("$answered_pid")
    for i in $(seq 1 "$count"); do
        answer_message "$answered_pid"
    done
    wait_exit "$answered_pid"
    [ "$exit_code" -eq 0 ] || fail "the program did not end with 0 but $exit_code"
}
# As many busy processes as processors, until the script ends.
load_machine() {
    local i
    step "load: $(nproc) busy processes"
    for i in $(seq 1 "$(nproc)"); do
        (while :; do :; done) &
        pids+=("$!")
    done
}
# Quits with Ctrl+Q in a main window and checks the exit code.
quit_with_ctrl_q() {
    local pid=$1 w
    w=$(main_windows_of "$pid" | sed -n 1p)
    xdotool windowfocus --sync "$w"
    xdotool key ctrl+q
    wait_exit "$pid"
    [ "$exit_code" -eq 0 ] || fail "Quit did not end the run with 0 but $exit_code"
}
# Clicks a point given in the main window's content coordinates (below its menu bar, which
# takes what the window has beyond the content's 650 pixels).
click_content() {
    local w=$1 x=$2 y=$3 height
    height=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: 560x\([0-9]*\).*/\1/p')
    xdotool mousemove --window "$w" "$x" $((height - 650 + y))
    sleep 0.2
    xdotool click 1
}
# The timer button sits at 437, 256 and is 103 x 20.
click_timer_button() { click_content "$1" 488 266; }
size_of() { stat -c %s "$1" 2>/dev/null || echo missing; }
