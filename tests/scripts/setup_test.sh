#!/usr/bin/env bash
# The shared set-up of the scripts, with fakes of the commands it asks:
# a run keeps the previous log, and a user whom sudo refuses gets the one
# line that names the packages to install.
# Usage: setup_test.sh SOURCE_DIR
set -u
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A user who is not root, whose sudo refuses, and a package dpkg does not know.
mkdir -p "$work/bin"
cat >"$work/bin/id" <<'FAKE'
#!/bin/sh
echo 1000
FAKE
cat >"$work/bin/sudo" <<'FAKE'
#!/bin/sh
echo "sorry, user may not run sudo" >&2
exit 1
FAKE
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/bin/sh
exit 1
FAKE
chmod +x "$work/bin/"*

log="$work/build/setup.log"
mkdir -p "$work/build"
echo "the last run's log" >"$log"

said=$(PATH="$work/bin:$PATH" BRELU_LOG="$log" bash -c \
    'source "$1/scripts/lib/setup.sh" && brelu_install somepackage otherpackage' \
    _ "$root" 2>&1)
status=$?

[ "$status" -ne 0 ] || fail "a refused sudo went on (exit 0)"
grep -qx "Packages missing; as root, run: apt-get install somepackage otherpackage" <<<"$said" ||
    fail "no line naming the packages; it said: $said"
[ "$(cat "$log.1" 2>/dev/null)" = "the last run's log" ] || fail "the previous log is not setup.log.1"
[ -f "$log" ] && [ ! -s "$log" ] || fail "the new log is not a fresh file"

# A test run is one line on the terminal: ctest's lines go to the log, and a
# failed test is named on the terminal with the log's path.
cat >"$work/bin/ctest" <<'FAKE'
#!/bin/sh
echo "1/2 Test #1: good_test ....   Passed"
echo "2/2 Test #2: bad_test .....***Failed"
echo "The following tests FAILED:"
printf '\t  2 - bad_test (Failed)\n'
echo "Errors while running CTest"
exit 8
FAKE
chmod +x "$work/bin/ctest"
said=$(PATH="$work/bin:$PATH" BRELU_LOG="$log" bash -c \
    'source "$1/scripts/lib/setup.sh" && brelu_ctest "$2" "Running the tests"' \
    _ "$root" "$work/build" 2>"$work/ctest.err")
status=$?
[ "$status" -eq 8 ] || fail "a failed test run gave exit code $status, not 8"
[ "$said" = "Running the tests ... failed (exit code 8)" ] || fail "the terminal showed: $said"
grep -q "2 - bad_test (Failed)" "$work/ctest.err" || fail "the failed test is not named: $(cat "$work/ctest.err")"
grep -qF -- "$log" "$work/ctest.err" || fail "the log's path is not given"
grep -q "good_test" "$log" || fail "ctest's lines are not in the log"

[ "$failures" -eq 0 ] && echo "PASS: setup_test"
exit "$failures"
