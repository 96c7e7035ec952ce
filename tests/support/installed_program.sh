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
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/../app" && pwd)/lsan-system.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

export HOME=$work/home
export XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CONFIG_DIRS SESSION_MANAGER
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
