# Sourced by the checks that run the installed program as a new user would, on a virtual X
# display of its own. Needs `build` (the build folder) set; sets `work` (a temporary folder,
# removed at the end), `pids` (processes killed at the end), `prefix` and `exe` (the installed
# program), and starts the display with an empty home folder and runtime folder of its own.
# Defines `fail` (says why, shows what the program wrote to "$work/program.log", ends) and
# `step`.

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
    if [ -n "${xvfb:-}" ] && ! kill -0 "$xvfb" 2>/dev/null; then
        echo "The display's server has ended: $(cat "$work/xvfb.log")" >&2
    fi
    if [ -s "$work/program.log" ]; then
        echo "The program wrote (each step's lines below its name):" >&2
        cat "$work/program.log" >&2
    fi
    exit 1
}
# Names the step, also in the program's log, so that what a failure shows of the log is read
# against the step that wrote it.
step() {
    echo "-- $*"
    echo "-- $*" >>"$work/program.log"
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
exe=$prefix/bin/hourvane

# A display of its own, at a number far from those that other users of Xvfb take first
# ("xvfb-run -a" starts at 99, "-displayfd" at 0). The server's own lock file on the number
# keeps it to one server: a number in use ends the new server at once, and the next number is
# tried. Xvfb writes the number once it accepts clients. -noreset: by default the server resets
# whenever its last client leaves, and a client that connects meanwhile (the program started
# right after an xdotool call) is turned away with "could not connect to display".
started=
for attempt in $(seq 1 20); do
    number=$((1000 + (RANDOM % 30000)))
    : >"$work/display"
    Xvfb ":$number" -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp \
        3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    pids+=("$xvfb")
    # A loaded machine may take a while to start it.
    for i in $(seq 1 300); do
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
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/../app" && pwd)/lsan-system.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

export HOME=$work/home
export XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CONFIG_DIRS SESSION_MANAGER
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
