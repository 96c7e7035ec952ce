#!/usr/bin/env bash
# Times opening a data file as whole processes, side by side: read-and-sum (the file read whole
# and its bytes summed, plain C++) and hourvane-totals FILE YEAR (the file opened as the
# application opens it, a year's list and totals), run alternately on the same generated file.
#
#   bench/compare-open.sh [BUILD_DIR]
#
# RUNS (default 11) sets the runs of each program per file, SIZES (default "10 10000 100000
# 1000000") the time entries of the files, YEAR (default 2023) the year totalled. Prints, per
# file, the medians of the wall time (taken around each process), of the peak memory (maximum
# resident set) and of the minor page faults (both from /usr/bin/time), the ratio of the wall
# times, and the memory allowed by the target: the peak on the file of the fewest entries plus
# twice the file's size.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
runs=${RUNS:-11}
sizes=${SIZES:-10 10000 100000 1000000}
year=${YEAR:-2023}

baseline="$build/bench/read-and-sum"
totals="$build/bench/hourvane-totals"
maker="$build/bench/make-bench-data"
for program in "$baseline" "$totals" "$maker"; do
    if [ ! -x "$program" ]; then
        echo "missing $program: build first (cmake --build $build)" >&2
        exit 1
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "missing /usr/bin/time (Debian package time)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# run NAME PROGRAM ARGS...: the process twice, first alone for its wall time (taken around it,
# so that the start of /usr/bin/time is not counted), then under /usr/bin/time for its peak
# memory and page faults; appends "wall peak_kb minor_faults" to $work/NAME.
run() {
    local name=$1
    shift
    local start end peak faults
    start=$EPOCHREALTIME
    "$@" >/dev/null
    end=$EPOCHREALTIME
    /usr/bin/time -f "%M %R" -o "$work/time" "$@" >/dev/null
    read -r peak faults <"$work/time"
    echo "$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }') $peak $faults" >>"$work/$name"
}

printf '%-9s %11s | %-27s | %-27s | %6s | %s\n' entries "file bytes" \
    "read-and-sum: s, MB, faults" "hourvane-totals: s, MB, faults" ratio "memory allowed"
first_peak=""
for entries in $sizes; do
    file="$work/data-$entries"
    bytes=$("$maker" "$file" "$entries")
    rm -f "$work/base" "$work/totals"
    # A first run of each warms the page cache, and is not counted.
    "$baseline" "$file" >/dev/null
    "$totals" "$file" "$year" >/dev/null
    for ((i = 0; i < runs; i++)); do
        run base "$baseline" "$file"
        run totals "$totals" "$file" "$year"
    done
    bw=$(cut -d' ' -f1 "$work/base" | median)
    bm=$(cut -d' ' -f2 "$work/base" | median)
    bf=$(cut -d' ' -f3 "$work/base" | median)
    tw=$(cut -d' ' -f1 "$work/totals" | median)
    tm=$(cut -d' ' -f2 "$work/totals" | median)
    tf=$(cut -d' ' -f3 "$work/totals" | median)
    [ -n "$first_peak" ] || first_peak=$tm
    allowed=$(awk -v p="$first_peak" -v b="$bytes" 'BEGIN { printf "%.1f MB", (p * 1024 + 2 * b) / 1048576 }')
    awk -v n="$entries" -v b="$bytes" -v bw="$bw" -v bm="$bm" -v bf="$bf" -v tw="$tw" -v tm="$tm" \
        -v tf="$tf" -v a="$allowed" 'BEGIN {
        printf "%-9s %11d | %7.4f %7.1f %9d  | %7.4f %7.1f %9d  | %6.2f | %s\n",
            n, b, bw, bm / 1024, bf, tw, tm / 1024, tf, tw / bw, a }'
done
echo "medians of $runs runs each, run alternately; MB = maximum resident set / 1024 kB"
