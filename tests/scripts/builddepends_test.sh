#!/usr/bin/env bash
# debian/control's Build-Depends name what the scripts install: the build list
# (g++ aside, which build-essential brings to every Debian build) and, marked
# <!nocheck>, what the package's tests add. A package that one side names and
# the other does not would build here and fail in a clean build root.
# Usage: builddepends_test.sh SOURCE_DIR
set -u
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
BRELU_LOG="$work/setup.log" source "$root/scripts/lib/setup.sh"

# The field's lines, one dependency a line: "name" or "name <!nocheck>".
depends=$(awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, ""); print; next }
               on && /^[ \t]/ { print; next }
               { on = 0 }' "$root/debian/control" |
    tr ',' '\n' | sed -E 's/\([^)]*\)//; s/^[[:space:]]+//; s/[[:space:]]+$//; s/[[:space:]]+/ /g' |
    grep -v '^$' | grep -v '^debhelper-compat')

printf '%s\n' "${BRELU_BUILD_PACKAGES[@]}" | grep -vx 'g++' | sort >"$work/build.list"
printf '%s\n' "${BRELU_PACKAGE_TEST_PACKAGES[@]}" | sort >"$work/check.list"
grep -v '<!nocheck>' <<<"$depends" | sort >"$work/build.control"
grep '<!nocheck>' <<<"$depends" | sed 's/ <!nocheck>//' | sort >"$work/check.control"

failures=0
for kind in build check; do
    if ! diff -u "$work/$kind.list" "$work/$kind.control" >"$work/$kind.diff"; then
        echo "FAIL: the $kind packages of scripts/lib/setup.sh (-) and debian/control (+) differ:" >&2
        cat "$work/$kind.diff" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "PASS: builddepends_test"
exit "$failures"
