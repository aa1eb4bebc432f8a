# Sourced by scripts/run and scripts/test: installs what a fresh Debian 12
# machine lacks, then configures and builds the tree in build/.

BRELU_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BRELU_BUILD=${BRELU_BUILD:-$BRELU_ROOT/build}

# Packages the build, the tests and the window need.
BRELU_PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libqt6sql6-sqlite qt6-translations-l10n
    fonts-liberation2 libbenchmark-dev
)

# brelu_install PACKAGE...: apt-get install those that dpkg does not report installed.
brelu_install() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# brelu_build [BUILD_DIR [CMAKE_ARGS...]]: configure (once) and build.
brelu_build() {
    local dir=${1:-$BRELU_BUILD}
    shift || true
    cmake -S "$BRELU_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j"$(nproc)"
}
