# The session that the scripts driving the installed program share: a temporary folder, the
# program installed into it, a virtual X display of its own, a new user's empty home folder,
# and helpers that find the program's windows, answer its message boxes with xdotool and wait
# for it to end. Sourced with `build` set to the build folder; everything started is ended
# when the script exits.

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do
        kill "$p" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/program.log" ]; then
        echo "The program wrote:" >&2
        cat "$work/program.log" >&2
    fi
    exit 1
}
step() { echo "-- $*"; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
exe=$prefix/bin/hourvane

# A display of its own, at a number far from those that other users of Xvfb take first
# ("xvfb-run -a" starts at 99, "-displayfd" at 0). Xvfb writes the number once it accepts
# clients; a number in use ends that server at once, and the next number is tried.
started=
for attempt in $(seq 1 20); do
    number=$((1000 + (RANDOM % 30000)))
    : >"$work/display"
    Xvfb ":$number" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb=$!
    pids+=("$xvfb")
    for i in $(seq 1 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    export DISPLAY=":$number"
    if [ -s "$work/display" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
        started=yes
        break
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
done
[ -n "$started" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# A sanitizer build of the program reports what system libraries keep, not only its own leaks.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan-system.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

export HOME=$work/home
export XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CONFIG_DIRS SESSION_MANAGER
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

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
    for i in $(seq 1 200); do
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
    for i in $(seq 1 200); do
        w=$(windows_of "$pid" | sed -n 1p)
        if [ -n "$w" ]; then
            [ -z "$(main_windows_of "$pid")" ] || fail "a main window is open"
            xdotool windowfocus --sync "$w"
            xdotool key Return
            # Gone before the next box is looked for.
            for i in $(seq 1 200); do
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
# Waits for the process to end and sets `exit_code` to its exit code. (Not in a subshell: only
# this shell can wait for its children.)
wait_exit() {
    local pid=$1 i
    for i in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end"
    exit_code=0
    wait "$pid" || exit_code=$?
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
size_of() { stat -c %s "$1" 2>/dev/null || echo missing; }
