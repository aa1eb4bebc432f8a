# Sourced by scripts/run, scripts/test, scripts/package and
# bench/startup-common.sh (bench/startup.sh and bench/startup-instructions.sh):
# the package lists, and the helpers that install what a fresh Debian 12
# machine lacks and configure and build the tree in the folder each names.

BRELU_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BRELU_BUILD=${BRELU_BUILD:-$BRELU_ROOT/build}

# Packages by what needs them, one name a line. scripts/run installs the
# build and run-time ones, scripts/package the build and packaging ones,
# scripts/test all of them, the benchmarks' start-up scripts the build and
# run-time ones and their own. A new build package also goes into the Build-Depends
# of debian/control, a new run-time package into its Depends or Recommends.
# The build runs brelu-mkdb, which makes the page file through SQLite's C
# API: libsqlite3-dev is all it needs. libSM and libICE: the program is its
# own session client, and the tests' session manager logs it out.
BRELU_BUILD_PACKAGES=(
    g++
    cmake
    ninja-build
    pkgconf
    qt6-base-dev
    libsqlite3-dev
    libxcb1-dev
    libsm-dev
    libice-dev
)
# What the window loads at run time: Qt's French texts, the sans faces it
# names (Liberation Sans, then DejaVu Sans), Wayland.
BRELU_RUNTIME_PACKAGES=(
    qt6-translations-l10n
    fonts-liberation2
    fonts-dejavu-core
    qt6-wayland
)
# The benchmarks (XTEST types into the program in text_bench --x11, and
# bench/startup.sh's probe watches the first frame through DAMAGE), the
# checks of the desktop entry, the metainfo and the manual pages (locales:
# they are read in French too), a dark
# style for the look test, an X server for the clipboard tests (xvfb-run
# needs xauth, which xvfb only recommends), the BBCode parser that reads
# the posts back, and the screen reader test: Orca, its speech server,
# the accessibility bus, a window manager and a key typist.
BRELU_TEST_PACKAGES=(
    libbenchmark-dev
    libxcb-xtest0-dev
    libxdamage-dev
    adwaita-qt6
    desktop-file-utils
    appstream
    man-db
    locales
    xvfb
    xauth
    libparse-bbcode-perl
    orca
    speech-dispatcher
    at-spi2-core
    dbus-x11
    openbox
    xdotool
)
# The Debian package: dpkg-buildpackage and debhelper (build-essential is
# what every Debian build assumes), git, which lists the files of the source
# package, and lintian, which CTest runs on the package.
BRELU_PACKAGING_PACKAGES=(
    build-essential
    debhelper
    dpkg-dev
    file
    git
    lintian
)
# What the package's own tests need beyond the build (debian/control's
# <!nocheck> build dependencies): the faces the window names, the checks
# of the desktop entry and the metainfo, and the BBCode parser that reads the
# posts back.
BRELU_PACKAGE_TEST_PACKAGES=(
    fonts-liberation2
    fonts-dejavu-core
    desktop-file-utils
    appstream
    libparse-bbcode-perl
)

# What apt, dpkg and the builds say goes to this log, and one line a phase
# to the terminal; a failure shows the log's last lines and its path. The
# previous run's log is kept as setup.log.1, so a run that stops early
# leaves the last one whole.
BRELU_LOG=${BRELU_LOG:-$BRELU_ROOT/build/setup.log}
mkdir -p "$(dirname "$BRELU_LOG")"
if [ -s "$BRELU_LOG" ]; then
    mv -f "$BRELU_LOG" "$BRELU_LOG.1"
fi
: >"$BRELU_LOG"

# brelu_phase TEXT COMMAND...: runs COMMAND with its output in the log,
# telling TEXT and then "done" or the failure on the terminal.
brelu_phase() {
    local text=$1 status=0
    shift
    printf '%s ... ' "$text"
    printf '\n=== %s\n$ %s\n' "$text" "$*" >>"$BRELU_LOG"
    "$@" >>"$BRELU_LOG" 2>&1 </dev/null || status=$?
    if [ "$status" -eq 0 ]; then
        echo done
        return 0
    fi
    echo "failed (exit code $status)"
    echo "--- the last lines of $BRELU_LOG:" >&2
    tail -n 30 "$BRELU_LOG" >&2
    echo "--- the whole log: $BRELU_LOG" >&2
    return "$status"
}

# brelu_install PACKAGE...: apt-get install those that dpkg does not report
# installed, through sudo when not root. Without sudo, one line names them.
brelu_install() {
    local missing=() pkg
    for pkg in "$@"; do
        # A package two lists name is asked for once.
        [[ " ${missing[*]} " == *" $pkg "* ]] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    # sudo resets the environment, so the front end is set on its far side.
    # Noninteractive: no package asks a question, and debconf has no dialog
    # to complain about; what it says is in the log.
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        # Asked once here, on the terminal, before the output goes to the
        # log. Without sudo, or when sudo refuses this user, one line names
        # what to install.
        if ! command -v sudo >/dev/null 2>&1 || ! sudo -v; then
            echo "Packages missing; as root, run: apt-get install ${missing[*]}" >&2
            return 1
        fi
        apt=(sudo "${apt[@]}")
    fi
    brelu_phase "Updating the package lists" "${apt[@]}" -o DPkg::Lock::Timeout=300 update
    local before
    before=$(dpkg-query -W -f='${db:Status-Abbrev}\n' 2>/dev/null | grep -c '^ii' || true)
    brelu_phase "Installing ${#missing[@]} packages (${missing[*]}) and what they need" \
        "${apt[@]}" install -y --no-install-recommends -o Dpkg::Use-Pty=0 \
        -o DPkg::Lock::Timeout=300 "${missing[@]}"
    local after
    after=$(dpkg-query -W -f='${db:Status-Abbrev}\n' 2>/dev/null | grep -c '^ii' || true)
    echo "Installed $((after - before)) packages in all; apt's and dpkg's output is in $BRELU_LOG"
}

# brelu_configure BUILD_DIR [CMAKE_ARGS...]: configure the tree in BUILD_DIR.
brelu_configure() {
    local dir=$1
    shift
    brelu_phase "Configuring $dir" cmake -S "$BRELU_ROOT" -B "$dir" -G Ninja "$@"
}

# brelu_compile BUILD_DIR TEXT [TARGET...]: build those targets (all when none).
brelu_compile() {
    local dir=$1 text=$2
    shift 2
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    brelu_phase "Building $text in $dir" cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
}

# brelu_build [BUILD_DIR [CMAKE_ARGS...]]: configure and build every target.
brelu_build() {
    local dir=${1:-$BRELU_BUILD}
    shift || true
    brelu_configure "$dir" "$@"
    brelu_compile "$dir" "everything"
}

# brelu_ctest BUILD_DIR TEXT [CTEST_ARGS...]: runs those tests of BUILD_DIR as
# one phase, ctest's lines in the log. A failure names the failed tests on the
# terminal, then the log's path.
brelu_ctest() {
    local dir=$1 text=$2 status=0
    shift 2
    local mark
    mark=$(wc -l <"$BRELU_LOG")
    brelu_phase "$text" ctest --test-dir "$dir" --output-on-failure "$@" || status=$?
    [ "$status" -eq 0 ] && return 0
    # ctest ends with the list of what failed; it is in the log after the mark.
    tail -n +"$((mark + 1))" "$BRELU_LOG" |
        sed -n '/^The following tests FAILED:/,/^Errors while running CTest/p' |
        grep -v '^Errors while running CTest' >&2 || true
    echo "--- the tests' whole output: $BRELU_LOG" >&2
    return "$status"
}

# The second build of scripts/test, where clang++ is installed: the whole
# tree, benchmarks included, built with clang, and its tests.
BRELU_CLANG_BUILD=${BRELU_CLANG_BUILD:-$BRELU_ROOT/build-clang}

# The third build: the whole tree (no benchmarks) under AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails the run.
BRELU_ASAN_BUILD=${BRELU_ASAN_BUILD:-$BRELU_ROOT/build-asan}
BRELU_SANITIZE_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# brelu_sanitizer_env: what the sanitized programs run with. Qt and the
# libraries under it are not instrumented; scripts/lsan.supp names the few
# of their own allocations LeakSanitizer cannot follow.
brelu_sanitizer_env() {
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="suppressions=$BRELU_ROOT/scripts/lsan.supp:print_suppressions=0"
}

# The fourth build: the libFuzzer target in fuzz/, built with clang.
BRELU_FUZZ_BUILD=${BRELU_FUZZ_BUILD:-$BRELU_ROOT/build-fuzz}
BRELU_FUZZ_PACKAGES=(clang libclang-rt-dev)

# brelu_can_fuzz: clang is there and links a libFuzzer target.
brelu_can_fuzz() {
    command -v clang++ >/dev/null 2>&1 || return 1
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }\n' |
        clang++ -fsanitize=fuzzer -x c++ - -o /dev/null 2>/dev/null
}

# brelu_tracked_files: a tar archive, on stdout, of the files that git
# tracks, as the work tree holds them. A tracked file deleted in the work
# tree is left out, as a commit would.
brelu_tracked_files() {
    git -C "$BRELU_ROOT" ls-files -z | (
        cd "$BRELU_ROOT"
        while IFS= read -r -d '' file; do
            if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
        done | tar --null -T - -cf -
    )
}

# brelu_orig_tarball TREE OUT VERSION: where VERSION has a Debian revision
# (2.2.10-1, a package out of native format, 3.0 (quilt)), the upstream
# tarball that dpkg-source wants beside the tree, OUT/brelu_UPSTREAM.orig.tar.xz:
# TREE without debian/, in a stable order, owners and times.
brelu_orig_tarball() {
    local tree=$1 out=$2 version=$3
    [[ "$version" == *-* ]] || return 0
    local upstream=${version%-*}
    upstream=${upstream#*:}
    tar -C "$tree" --exclude=./debian --sort=name --owner=0 --group=0 --numeric-owner \
        --mtime=@"$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Timestamp)" \
        --transform "s,^\\.,brelu-$upstream," -cJf "$out/brelu_$upstream.orig.tar.xz" .
}

# brelu_build_kind CHANGELOG: dpkg-buildpackage's option for the top entry:
# -b for a rebuild (binary-only=yes, a binNMU), which has no source of its
# own, as Debian's builders build it; nothing otherwise.
brelu_build_kind() {
    [ "$(dpkg-parsechangelog -l "$1" -S Binary-Only 2>/dev/null)" = yes ] && echo -b
    return 0
}

# brelu_debian_package DIR: the source package made from the files that git
# tracks, as the work tree holds them, and the binary package that
# dpkg-buildpackage builds from it, all left in DIR (.dsc, .tar.xz, .deb,
# .buildinfo, .changes). DEB_BUILD_OPTIONS is honoured (nocheck skips the
# package's tests); without parallel= in it, the build uses every core.
brelu_debian_package() {
    local out=$1 version
    version=$(dpkg-parsechangelog -l "$BRELU_ROOT/debian/changelog" -S Version)
    local tree=$out/brelu-$version
    rm -rf "$out"
    mkdir -p "$tree"
    brelu_tracked_files | tar -C "$tree" -xf -
    brelu_orig_tarball "$tree" "$out" "$version"
    local options=${DEB_BUILD_OPTIONS:-}
    [[ " $options " == *" parallel="* ]] || options="$options parallel=$(nproc)"
    brelu_phase "Building the Debian source and binary packages in $out" \
        env DEB_BUILD_OPTIONS="${options# }" sh -c 'cd "$1" && dpkg-buildpackage -us -uc $2' sh "$tree" "$(brelu_build_kind "$tree/debian/changelog")"
    rm -rf "$tree"
}
