#!/usr/bin/env bash
# Quits the installed program and starts it again at once in the same folders, over and over,
# in several sessions at once (each with a home folder and runtime folder of its own) while as
# many busy processes as processors load the machine. A copy that has ended holds nothing: no
# start may be told that a copy is already running or that its data file is open in another
# copy. When one is, the processes that still have the lock file open are named.
# Short by default (CI); HOURVANE_QUIT_START_ROUNDS and HOURVANE_QUIT_START_SESSIONS make it
# longer. Prints the figures at the end.
# Usage: quit_start.sh <build folder>
set -euo pipefail

build=$1
rounds=${HOURVANE_QUIT_START_ROUNDS:-5}
sessions=${HOURVANE_QUIT_START_SESSIONS:-4}
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

load_machine

# The processes that have a file open, with what they are and what they wait in.
holders_of() {
    local file=$1 fd pid
    for fd in /proc/[0-9]*/fd/*; do
        [ "$(readlink "$fd" 2>/dev/null)" = "$file" ] || continue
        pid=${fd#/proc/}
        pid=${pid%%/*}
        echo "  process $pid (parent $(awk '{print $4}' "/proc/$pid/stat" 2>/dev/null)):" \
            "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)," \
            "state $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)," \
            "waits in $(cat "/proc/$pid/wchan" 2>/dev/null)"
    done | sort -u
}

declare -a run_pid
# Starts session $1's copy; sets run_pid[$1].
start_session() {
    local folder=$work/session$1
    HOME=$folder/home XDG_RUNTIME_DIR=$folder/runtime "$exe" 2>>"$folder/program.log" &
    run_pid[$1]=$!
    pids+=("$!")
}

starts=0
refusals=0
for session in $(seq 1 "$sessions"); do
    mkdir -p "$work/session$session/home"
    mkdir -m 700 "$work/session$session/runtime"
    : >"$work/session$session/program.log"
    start_session "$session"
done
# Round 0 is the first start of each session; each round after it starts every session again
# right after its quit.
for round in $(seq 0 "$rounds"); do
    for session in $(seq 1 "$sessions"); do
        pid=${run_pid[session]}
        log=$work/session$session/program.log
        refused=
        for i in $(seq 1 600); do
            [ -n "$(main_windows_of "$pid")" ] && break
            grep -q -e "held by another process" -e "another copy" -e "already running" "$log" &&
                refused=yes && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if [ -n "$refused" ]; then
            refusals=$((refusals + 1))
            echo "refused: session $session, round $round:" >&2
            cat "$log" >&2
            for lock in "$work/session$session/runtime/org.hourvane.single-instance.lock" \
                "$work/session$session/home/Documents/.Hourvane Data.lock"; do
                echo "holders of $lock:" >&2
                holders_of "$lock" >&2
            done
        elif [ -z "$(main_windows_of "$pid")" ]; then
            fail "session $session showed no main window in round $round: $(cat "$log")"
        fi
        : >"$log"
    done
    [ "$round" -lt "$rounds" ] || break
    step "round $((round + 1)) of $rounds: $sessions sessions quit and start again"
    # Every copy quits as the Quit command does (a signal asks for it the same way; a refused
    # copy's box is closed by it), ends with 0, and is started again at once.
    for session in $(seq 1 "$sessions"); do
        kill -s TERM "${run_pid[session]}"
    done
    for session in $(seq 1 "$sessions"); do
        wait_exit "${run_pid[session]}" 600
        [ "$exit_code" -eq 0 ] ||
            fail "session $session ended with $exit_code: $(cat "$work/session$session/program.log")"
        start_session "$session"
        starts=$((starts + 1))
    done
done
for session in $(seq 1 "$sessions"); do
    kill -s TERM "${run_pid[session]}"
    wait_exit "${run_pid[session]}" 600
done

echo "quit and start: $starts starts right after a quit, $rounds rounds of $sessions sessions on" \
    "$(nproc) processors with $(nproc) busy processes, load $(cut -d' ' -f1 /proc/loadavg):" \
    "$refusals refusals"
[ "$refusals" -eq 0 ] || fail "$refusals starts were refused though the copy before had ended"
