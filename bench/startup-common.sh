# Sourced by bench/startup.sh and bench/startup-instructions.sh: builds the
# tool and its yardsticks in a Release build, copies them into a temporary
# folder beside a brelu.mdb holding a saved 500-character page, and starts
# Xvfb there for them.
#
# BRELU_BENCH_BUILD names the Release build folder (default build-bench);
# BRELU_BENCH_TURNS the turns of the page's saved journal (default one);
# BRELU_BENCH_PUZZLES its saved puzzles played before, of 50 turns each
# (default none);
# BRELU_BENCH_LANG the locale every program runs in (default fr_FR.UTF-8, so
# the tool loads Qt's French texts as on the master's desktop).
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/setup.sh"

build=${BRELU_BENCH_BUILD:-$BRELU_ROOT/build-bench}
lang=${BRELU_BENCH_LANG:-fr_FR.UTF-8}

# startup_prepare PACKAGE...: the packages the caller needs beyond Xvfb and
# the build's, the programs in $work, Xvfb on $DISPLAY. XVFB_PIN, an
# array, may name a command that Xvfb runs under (taskset).
startup_prepare() {
    brelu_install "${BRELU_BUILD_PACKAGES[@]}" "${BRELU_RUNTIME_PACKAGES[@]}" libbenchmark-dev \
        xvfb "$@"
    brelu_configure "$build" -DCMAKE_BUILD_TYPE=Release -DBRELU_BUILD_BENCH=ON
    cmake --build "$build" -j"$(nproc)" --target brelu plain_window bare_window page_window window_bench

    work=$(mktemp -d)
    xvfb=
    trap startup_cleanup EXIT

    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
    cp "$build/bin/brelu" "$build/bin/plain_window" "$build/bin/bare_window" "$build/bin/page_window" "$work/"
    local page=()
    if [ -n "${BRELU_BENCH_TURNS:-}${BRELU_BENCH_PUZZLES:-}" ]; then
        page=("${BRELU_BENCH_TURNS:-0}" ${BRELU_BENCH_PUZZLES:+"$BRELU_BENCH_PUZZLES"})
    fi
    QT_QPA_PLATFORM=offscreen "$build/bin/window_bench" --make-page "$work/brelu.mdb" "${page[@]}"

    # Xvfb picks a free display and writes its number on fd 3.
    "${XVFB_PIN[@]}" Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp \
        3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
    export QT_QPA_PLATFORM=xcb
    unset LANGUAGE
}

startup_cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
