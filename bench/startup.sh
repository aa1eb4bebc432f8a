#!/usr/bin/env bash
# Start-up and peak memory of the tool against two yardsticks, measured from
# the outside on Xvfb:
#
#   bench/startup.sh [ROUNDS]        (default 15 rounds of runs)
#
# The yardsticks are bin/plain_window, the window as a plain Qt program makes
# it (the same widget types, places, fonts, menus and texts, sharing no code
# with the tool beyond Qt and SQLite) showing the same page, read from the same
# brelu.mdb with a plain sqlite3 query; bin/page_window, the same built from
# the tool's layout library (its table and caption fitting); and
# bin/bare_window, that one without the page.
#
# Each run starts the program through bench/mapprobe, which takes the time just
# before exec and waits for the MapNotify of the program's window, then for
# its first frame (the window's first damage after the map, from the X DAMAGE
# extension); at each moment it reads VmHWM from /proc/PID/status and the main
# thread's CPU time from /proc/PID/schedstat, then ends the program with
# SIGTERM, so the tool lets go of its page and the next run finds no lock.
# The tool runs from a temporary folder on a copy of itself, beside a
# brelu.mdb holding a saved 500-character page, so no real page file is
# touched. A round runs the tool, plain_window, page_window and bare_window,
# then the tool once more on the lock that a killed run left (a start after a
# crash), after one warm-up run of each; the medians and their ratios are
# printed, and against plain_window the spread of the round-by-round ratios.
# Goals: the first frame, wall and main thread's CPU, within 1.05 times
# plain_window's; start-up within 1.05 times page_window's and 1.10 times
# bare_window's, peak memory within 1.05 times page_window's.
#
# BRELU_BENCH_BUILD and BRELU_BENCH_LANG: see bench/startup-common.sh.
set -euo pipefail
source "$(dirname "$0")/startup-common.sh"

rounds=${1:-15}
# Xvfb, the probe and the programs each on a core of their own, as far as
# the machine has them: the other programs of the machine and the
# scheduler's moves then weigh alike on the tool and its yardsticks, and the
# probe reads each moment as it comes, not once the program lets go of a
# shared core. The machine's last three cores, which parallel builds reach
# last; BRELU_BENCH_CORES="XVFB,PROBE,PROGRAM" names others.
XVFB_PIN=() pin_run=() on_core=()
if [ -n "${BRELU_BENCH_CORES:-}" ]; then
    IFS=, read -r xvfb_core probe_core program_core <<<"$BRELU_BENCH_CORES"
elif [ "$(nproc)" -ge 4 ]; then
    xvfb_core=$(($(nproc) - 3)) probe_core=$(($(nproc) - 2)) program_core=$(($(nproc) - 1))
elif [ "$(nproc)" -ge 3 ]; then
    xvfb_core=1 probe_core=2 program_core=2
fi
if [ -n "${xvfb_core:-}" ]; then
    XVFB_PIN=(taskset -c "$xvfb_core") pin_run=(taskset -c "$probe_core")
    on_core=(--cpu "$program_core")
fi
startup_prepare libx11-dev libxdamage-dev
g++ -O2 -std=c++20 -Wall -o "$work/mapprobe" "$BRELU_ROOT/bench/mapprobe.cpp" -lX11 -lXdamage

# probe PROGRAM [--kill]: one run, ended by SIGTERM (or killed at its map).
# A run that fails stops the benchmark with what the program and the probe said.
probe() {
    local end=--term
    [ "${2:-}" = --kill ] && end=
    if ! LANG="$lang" LC_ALL="$lang" "${pin_run[@]}" "$work/mapprobe" $end "${on_core[@]}" "$work/$1" 2>>"$work/$1.err"; then
        echo "a run of $1 failed:" >&2
        sort -u "$work/$1.err" >&2
        exit 1
    fi
}
# The lock must be gone after each clean end, or the next run measures a stale one.
no_lock() {
    if [ -e "$work/brelu.mdb.lock" ]; then
        echo "brelu.mdb.lock left after a clean end" >&2
        exit 1
    fi
}

# Warm-up: fonts, libraries and plugins in the page cache for all of them.
probe brelu >/dev/null
probe plain_window >/dev/null
probe page_window >/dev/null
probe bare_window >/dev/null
for _ in $(seq "$rounds"); do
    no_lock
    probe brelu >>"$work/brelu.runs"
    no_lock
    probe plain_window >>"$work/plain.runs"
    probe page_window >>"$work/page.runs"
    probe bare_window >>"$work/bare.runs"
    # A run killed at its map leaves its lock, which the next start takes over.
    probe brelu --kill >/dev/null
    probe brelu >>"$work/stale.runs"
done
no_lock

# median FILE COLUMN
median() {
    sort -g -k"$2,$2" "$1" | awk -v c="$2" '{ v[NR] = $c }
        END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# report LABEL TOOL YARDSTICK-NAME YARDSTICK UNIT [GOAL]
report() {
    awk -v l="$1" -v t="$2" -v n="$3" -v b="$4" -v u="$5" -v g="${6:-}" 'BEGIN {
        r = t / b
        printf "%-26s tool %7.1f %s   %-12s %7.1f %s   ratio %.3f", l, t, u, n, b, u, r
        if (g != "")
            printf " (goal <= %.2f: %s)", g, (r <= g) ? "met" : "MISSED"
        printf "\n" }'
}
# column FILE N [DIVISOR]: the median of column N, divided
column() { awk -v n="$2" -v d="${3:-1}" '{ print $n / d }' "$1" | median /dev/stdin 1; }
# against LABEL N UNIT [GOAL]: column N of the tool's runs against plain_window's,
# medians and the spread of the ratios round by round.
against() {
    report "$1" "$(column "$work/brelu.runs" "$2")" plain_window \
        "$(column "$work/plain.runs" "$2")" "$3" "${4:-}" | tr -d '\n'
    paste -d' ' "$work/brelu.runs" "$work/plain.runs" | awk -v n="$2" -v w="$(head -n1 "$work/brelu.runs" | wc -w)" '
        { r = $n / $(n + w); lo = (NR == 1 || r < lo) ? r : lo; hi = (NR == 1 || r > hi) ? r : hi }
        END { printf "  rounds %.3f-%.3f\n", lo, hi }'
}

tool_ms=$(column "$work/brelu.runs" 1)
page_ms=$(column "$work/page.runs" 1)
bare_ms=$(column "$work/bare.runs" 1)
tool_mib=$(column "$work/brelu.runs" 2 1024)
page_mib=$(column "$work/page.runs" 2 1024)
bare_mib=$(column "$work/bare.runs" 2 1024)
echo "Medians of $rounds rounds of runs on Xvfb $DISPLAY, $lang:"
against "first frame" 5 ms 1.05
against "main thread's CPU, frame" 6 ms 1.05
against "start-up to map" 1 ms
against "main thread's CPU, map" 4 ms
against "VmHWM at frame" 7 kB
report "start-up to map" "$tool_ms" page_window "$page_ms" ms 1.05
report "start-up to map" "$tool_ms" bare_window "$bare_ms" ms 1.10
report "stale-lock start" "$(column "$work/stale.runs" 1)" page_window "$page_ms" ms
# The CPU time moves less with the machine's load than the time to map does.
if [ "$(column "$work/brelu.runs" 4)" != -1 ]; then
    report "main thread's CPU" "$(column "$work/brelu.runs" 4)" page_window \
        "$(column "$work/page.runs" 4)" ms
    report "main thread's CPU" "$(column "$work/brelu.runs" 4)" bare_window \
        "$(column "$work/bare.runs" 4)" ms
fi
report "VmHWM at map" "$tool_mib" page_window "$page_mib" MiB 1.05
report "VmHWM at map" "$tool_mib" bare_window "$bare_mib" MiB
report "VmRSS at map" "$(column "$work/brelu.runs" 3 1024)" page_window \
    "$(column "$work/page.runs" 3 1024)" MiB
for name in brelu plain_window page_window bare_window; do
    [ -s "$work/$name.err" ] && { echo "$name said:"; sort -u "$work/$name.err"; }
done
exit 0
