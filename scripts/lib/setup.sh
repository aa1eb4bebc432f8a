# Sourced by scripts/run and scripts/test: installs what a fresh Debian 12
# machine lacks, then configures and builds the tree in build/.

BRELU_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BRELU_BUILD=${BRELU_BUILD:-$BRELU_ROOT/build}

# Packages by what needs them, one name a line. scripts/run installs the
# build and run-time ones, scripts/package the build and packaging ones,
# scripts/test all of them. A new run-time package also goes into the Debian
# package's dependencies (cmake/debian-package.cmake).
BRELU_BUILD_PACKAGES=(
    g++
    cmake
    ninja-build
    pkg-config
    qt6-base-dev
    libxcb1-dev
)
# What the window loads at run time: the SQLite driver, Qt's French texts,
# the sans faces it names (Liberation Sans, then DejaVu Sans), Wayland.
BRELU_RUNTIME_PACKAGES=(
    libqt6sql6-sqlite
    qt6-translations-l10n
    fonts-liberation2
    fonts-dejavu-core
    qt6-wayland
)
# The benchmarks (XTEST types into the program in text_bench --x11), the
# checks of the desktop entry and the metainfo, a dark style for the look
# test, and an X server for the clipboard tests.
BRELU_TEST_PACKAGES=(
    libbenchmark-dev
    libxcb-xtest0-dev
    adwaita-qt6
    desktop-file-utils
    appstream
    xvfb
)
# The Debian package: dpkg-shlibdeps and the file type test it runs.
BRELU_PACKAGING_PACKAGES=(
    dpkg-dev
    file
)

# brelu_install PACKAGE...: apt-get install those that dpkg does not report
# installed, through sudo when not root. Without sudo, one line names them.
brelu_install() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    # sudo resets the environment, so the front end is set on its far side.
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Packages missing; as root, run: apt-get install ${missing[*]}" >&2
            return 1
        fi
        apt=(sudo "${apt[@]}")
    fi
    echo "Installing: ${missing[*]}"
    "${apt[@]}" update -qq
    "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# brelu_configure BUILD_DIR [CMAKE_ARGS...]: configure the tree in BUILD_DIR.
brelu_configure() {
    local dir=$1
    shift
    cmake -S "$BRELU_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
}

# brelu_build [BUILD_DIR [CMAKE_ARGS...]]: configure and build every target.
brelu_build() {
    local dir=${1:-$BRELU_BUILD}
    shift || true
    brelu_configure "$dir" "$@"
    cmake --build "$dir" -j"$(nproc)"
}

# The second build of scripts/test: the whole tree (no benchmarks) under
# AddressSanitizer and UndefinedBehaviorSanitizer; any report fails the run.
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

# The third build: the libFuzzer target in fuzz/, built with clang.
BRELU_FUZZ_BUILD=${BRELU_FUZZ_BUILD:-$BRELU_ROOT/build-fuzz}
BRELU_FUZZ_PACKAGES=(clang libclang-rt-dev)

# brelu_can_fuzz: clang is there and links a libFuzzer target.
brelu_can_fuzz() {
    command -v clang++ >/dev/null 2>&1 || return 1
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }\n' |
        clang++ -fsanitize=fuzzer -x c++ - -o /dev/null 2>/dev/null
}
