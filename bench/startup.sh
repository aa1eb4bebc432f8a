#!/usr/bin/env bash
# Start-up and peak memory of the tool against a bare Qt window with the same
# menus and controls (bin/bare_window), measured from the outside on Xvfb:
#
#   bench/startup.sh [PAIRS]        (default 15 pairs of runs)
#
# Each run starts the program through bench/mapprobe, which takes the time just
# before exec and waits for the MapNotify of the program's window; at that
# moment it reads VmHWM from /proc/PID/status, then kills the program. The tool
# runs from a temporary folder on a copy of itself, beside a brelu.mdb holding a
# saved 500-character page, so no real page file is touched. Runs alternate,
# tool then bare window, after one warm-up run of each; the medians and their
# ratios are printed. Goals: start-up within 1.15x, peak memory within 1.10x.
#
# BRELU_BENCH_BUILD names the Release build folder (default build-bench);
# BRELU_BENCH_LANG the locale both programs run in (default fr_FR.UTF-8, so the
# tool loads Qt's French texts as on the master's desktop).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/setup.sh"

pairs=${1:-15}
build=${BRELU_BENCH_BUILD:-$BRELU_ROOT/build-bench}
lang=${BRELU_BENCH_LANG:-fr_FR.UTF-8}

brelu_install "${BRELU_BUILD_PACKAGES[@]}" "${BRELU_RUNTIME_PACKAGES[@]}" libbenchmark-dev \
    xvfb libx11-dev
brelu_configure "$build" -DCMAKE_BUILD_TYPE=Release -DBRELU_BUILD_BENCH=ON
cmake --build "$build" -j"$(nproc)" --target brelu bare_window window_bench

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
cp "$build/bin/brelu" "$build/bin/bare_window" "$work/"
QT_QPA_PLATFORM=offscreen "$build/bin/window_bench" --make-page "$work/brelu.mdb"
g++ -O2 -std=c++20 -Wall -o "$work/mapprobe" "$BRELU_ROOT/bench/mapprobe.cpp" -lX11

# Xvfb picks a free display and writes its number on fd 3.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
unset LANGUAGE

probe() { LANG="$lang" LC_ALL="$lang" "$work/mapprobe" "$work/$1" 2>>"$work/$1.err"; }

# Warm-up: fonts, libraries and plugins in the page cache for both.
probe brelu >/dev/null
probe bare_window >/dev/null
for _ in $(seq "$pairs"); do
    probe brelu >>"$work/brelu.runs"
    probe bare_window >>"$work/bare.runs"
done

# median FILE COLUMN
median() {
    sort -g -k"$2,$2" "$1" | awk -v c="$2" '{ v[NR] = $c }
        END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# report LABEL TOOL BARE UNIT [GOAL]
report() {
    awk -v l="$1" -v t="$2" -v b="$3" -v u="$4" -v g="${5:-}" 'BEGIN {
        r = t / b
        printf "%-16s tool %7.1f %s   bare %7.1f %s   ratio %.3f", l, t, u, b, u, r
        if (g != "")
            printf " (goal <= %.2f: %s)", g, (r <= g) ? "met" : "MISSED"
        printf "\n" }'
}
# column FILE N [DIVISOR]: the median of column N, divided
column() { awk -v n="$2" -v d="${3:-1}" '{ print $n / d }' "$1" | median /dev/stdin 1; }

echo "Medians of $pairs alternating runs on Xvfb $DISPLAY, $lang:"
report "start-up to map" "$(column "$work/brelu.runs" 1)" "$(column "$work/bare.runs" 1)" ms 1.15
report "VmHWM at map" "$(column "$work/brelu.runs" 2 1024)" "$(column "$work/bare.runs" 2 1024)" \
    MiB 1.10
report "VmRSS at map" "$(column "$work/brelu.runs" 3 1024)" "$(column "$work/bare.runs" 3 1024)" MiB
for name in brelu bare_window; do
    [ -s "$work/$name.err" ] && { echo "$name said:"; sort -u "$work/$name.err"; }
done
exit 0
