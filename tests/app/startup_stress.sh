#!/usr/bin/env bash
# Starts many copies of the installed program at once on a loaded machine (as many busy
# processes as processors), each in a home folder and runtime folder of its own, on a healthy
# data file, a damaged one (junk appended) and none at all (a new user). No copy may be told
# that its data file is open in another copy, or that a copy is already running: no other
# copy ever uses its folder. Half the copies of a round are killed and started again at once
# in the same folder in the next round, while the killed one may still be ending; the others
# end with SIGTERM and exit code 0.
# Short by default (CI); HOURVANE_STRESS_ROUNDS and HOURVANE_STRESS_COPIES make it longer.
# Prints the figures at the end.
# Usage: startup_stress.sh <build folder>
set -euo pipefail

build=$1
rounds=${HOURVANE_STRESS_ROUNDS:-3}
copies=${HOURVANE_STRESS_COPIES:-12}
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

step "a healthy data file to copy"
"$exe" 2>>"$work/program.log" &
run=$!
pids+=("$run")
wait_main_windows "$run" 1
kill -s TERM "$run"
wait_exit "$run"
[ "$exit_code" -eq 0 ] || fail "the first run ended with $exit_code"
healthy=$work/healthy
cp "$data_file" "$healthy"

load_machine

kinds=(healthy damaged new)
# Makes slot $1's folder afresh for kind $2.
prepare() {
    local folder=$work/copy$1
    rm -rf "$folder"
    mkdir -p "$folder/home/Documents"
    mkdir -m 700 "$folder/runtime"
    case $2 in
    healthy) cp "$healthy" "$folder/home/Documents/Hourvane Data" ;;
    damaged)
        cp "$healthy" "$folder/home/Documents/Hourvane Data"
        head -c 37 /dev/urandom >>"$folder/home/Documents/Hourvane Data"
        ;;
    new) ;;
    esac
}
# Starts a copy in slot $1's folder; sets copy_pid[$1].
start_copy() {
    local folder=$work/copy$1
    HOME=$folder/home XDG_RUNTIME_DIR=$folder/runtime "$exe" 2>"$folder/program.log" &
    copy_pid[$1]=$!
    pids+=("$!")
}

declare -a copy_pid kind_of killed
starts=0
refusals=0
after_kill=0
for slot in $(seq 0 $((copies - 1))); do
    killed[slot]=
done
for round in $(seq 1 "$rounds"); do
    step "round $round: $copies copies at once"
    for slot in $(seq 0 $((copies - 1))); do
        if [ -n "${killed[slot]}" ]; then
            after_kill=$((after_kill + 1)) # its folder as the killed copy left it
        else
            kind_of[slot]=${kinds[$(((slot + round) % 3))]}
            prepare "$slot" "${kind_of[slot]}"
        fi
    done
    for slot in $(seq 0 $((copies - 1))); do
        start_copy "$slot"
        starts=$((starts + 1))
    done
    # Each copy shows its main window, or on a damaged file the message about the damage first.
    for slot in $(seq 0 $((copies - 1))); do
        pid=${copy_pid[slot]}
        shown=
        for i in $(seq 1 600); do
            if [ "${kind_of[slot]}" = damaged ]; then
                [ -n "$(windows_of "$pid")" ] && shown=yes && break
            else
                [ -n "$(main_windows_of "$pid")" ] && shown=yes && break
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        log=$work/copy$slot/program.log
        if grep -q "held by another process" "$log"; then
            refusals=$((refusals + 1))
            echo "refused: slot $slot (${kind_of[slot]}${killed[slot]:+, after a kill}):" >&2
            cat "$log" >&2
        fi
        [ -n "$shown" ] || fail "copy $slot (${kind_of[slot]}) showed no window: $(cat "$log")"
    done
    # Half are killed (their folders used again at once), the others asked to quit.
    for slot in $(seq 0 $((copies - 1))); do
        if [ $(((slot + round) % 2)) -eq 0 ]; then
            kill -s KILL "${copy_pid[slot]}"
            killed[slot]=yes
        else
            kill -s TERM "${copy_pid[slot]}"
            killed[slot]=
        fi
    done
    for slot in $(seq 0 $((copies - 1))); do
        [ -n "${killed[slot]}" ] && continue
        wait_exit "${copy_pid[slot]}"
        log=$work/copy$slot/program.log
        [ "$exit_code" -eq 0 ] || fail "copy $slot ended with $exit_code after SIGTERM: $(cat "$log")"
        # A refusal's boxes, closed by the quit, leave their texts on standard error.
        if grep -q -e "another copy" -e "already running" -e "could not be opened" "$log"; then
            refusals=$((refusals + 1))
            echo "refused: slot $slot (${kind_of[slot]}):" >&2
            cat "$log" >&2
        fi
    done
done
for slot in $(seq 0 $((copies - 1))); do
    [ -n "${killed[slot]}" ] && wait "${copy_pid[slot]}" 2>/dev/null || true
done

echo "startup stress: $starts starts ($after_kill right after a kill) in $rounds rounds of" \
    "$copies copies on $(nproc) processors with $(nproc) busy processes," \
    "load $(cut -d' ' -f1 /proc/loadavg): $refusals refusals"
[ "$refusals" -eq 0 ] || fail "$refusals copies were refused though no other copy used their folder"
