#!/usr/bin/env bash
# Start-up of the tool beside a recovery copy of 1.1 GB that is a valid
# header and then zeros (a sparse file, made with truncate), measured from
# the outside on Qt's offscreen platform:
#
#   bench/oversized-copy.sh [BUILD] [SIZE]   (default build, 1100M)
#
# The tool runs from a temporary folder on a copy of itself beside an empty
# page. The time is from the start to the copy set aside (its .bad name seen,
# polled every 10 ms), the memory the program's peak resident set (VmHWM)
# 200 ms later, before SIGTERM ends it. Goal: at most 1 s and 50 MB, whatever SIZE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
size=${2:-1100M}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/bin/brelu" "$work/"
"$build/bin/brelu-mkdb" "$work/brelu.mdb"
copy="$work/brelu.mdb.recovery"
printf 'BreluRecoveryCopy 2\nwritten 2027-01-03T15:00:00.000Z\nlengths 1 1 1 1 1 1\njournal 10\nblake2b-256 %064d\n' 0 >"$copy"
truncate -s "$size" "$copy"
export QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/home" "$work/runtime"
start=$(date +%s%N)
"$work/brelu" 2>/dev/null &
pid=$!
until [ -e "$copy.bad" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then echo "the program ended first" >&2; exit 1; fi
    sleep 0.01
done
aside=$(date +%s%N)
sleep 0.2
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
kill -TERM "$pid"
wait "$pid" || true
printf 'copy of %s set aside after %d ms; peak resident memory %d MB\n' \
    "$size" $(((aside - start) / 1000000)) $((peak / 1024))
