#!/usr/bin/env bash
# The instructions each program runs on its way to the window's map, counted
# by valgrind's callgrind on Xvfb, for the tool and the yardsticks of
# bench/startup.sh:
#
#   bench/startup-instructions.sh
#
# Unlike the times of bench/startup.sh, the counts do not move with the
# machine's load, so a change to the start-up shows here even on a busy
# machine. The count runs from exec, the dynamic loader included, to the entry
# of the event loop (QCoreApplication::exec), which sends the map; what runs once
# the window is mapped (its first paint, the work put off until the first
# frame) is not counted. The tool runs from a temporary folder beside a saved
# 500-character page, as in bench/startup.sh, and each program ends cleanly.
# The tool's own share is broken down by its largest steps.
#
# BRELU_BENCH_BUILD and BRELU_BENCH_LANG: see bench/startup-common.sh.
set -euo pipefail
source "$(dirname "$0")/startup-common.sh"

XVFB_PIN=()
startup_prepare valgrind

# count PROGRAM: the instructions up to the event loop; callgrind writes them
# to cg.PROGRAM.1 as the loop is entered, then the program is ended cleanly.
count() {
    local out="$work/cg.$1"
    LANG="$lang" LC_ALL="$lang" valgrind --tool=callgrind --callgrind-out-file="$out" \
        --dump-before='QCoreApplication::exec*' "$work/$1" >/dev/null 2>"$work/$1.err" &
    local pid=$!
    for _ in $(seq 600); do
        [ -s "$out.1" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    # The dump is written whole before the program goes on.
    sleep 0.5
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ ! -s "$out.1" ]; then
        echo "$1 reached no event loop:" >&2
        cat "$work/$1.err" >&2
        exit 1
    fi
    awk '/^totals:/ { print $2 }' "$out.1"
}

tool=$(count brelu)
plain=$(count plain_window)
page=$(count page_window)
bare=$(count bare_window)
echo "Instructions from exec to the event loop, on Xvfb $DISPLAY, $lang:"
awk -v t="$tool" -v q="$plain" -v p="$page" -v b="$bare" 'BEGIN {
    printf "tool %.1f M   plain_window %.1f M   page_window %.1f M   bare_window %.1f M\n",
        t / 1e6, q / 1e6, p / 1e6, b / 1e6
    printf "ratio to plain_window %.3f   to page_window %.3f   to bare_window %.3f\n",
        t / q, t / p, t / b }'

# The tool's largest steps, inclusive of what they call.
echo "The tool's steps (M instructions, inclusive):"
LC_ALL=C callgrind_annotate --inclusive=yes --threshold=100 "$work/cg.brelu.1" 2>/dev/null |
    awk -v total="$tool" '
    function show(label, pattern) {
        for (i = 1; i <= n; ++i)
            if (index(line[i], pattern)) {
                v = line[i]; sub(/^ */, "", v); sub(/ .*/, "", v); gsub(/,/, "", v)
                printf "  %-34s %6.1f\n", label, v / 1e6
                return
            }
    }
    { line[++n] = $0 }
    END {
        show("dynamic loader", ":_dl_start ")
        show("QApplication", "QApplication::QApplication(")
        show("desktop font check", "brelu::desktopFont()")
        show("  of which the font database", "QFontDatabasePrivate::ensureFontDatabase()")
        show("window: controls", "brelu::Form1::createControls()")
        show("window: menus", "brelu::Form1::createMenus()")
        show("page file: open and checks", "brelu::OpenPageCommand(")
        show("page file: read", "brelu::PageStore::LoadPage(")
        show("page shown in the boxes", "brelu::Form1::showPage()")
        show("show()", "QWidget::show() [")
    }'
