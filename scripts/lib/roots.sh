# Sourced by scripts/package after setup.sh: the Debian roots that build and
# try the package as Debian's own builders do, each from a minimal root
# (debootstrap's minbase) with build-essential and a user who is not root.
#
# Under BRELU_ROOTS, one folder a suite holds the cached layers:
#   base                 minbase, build-essential and the user "builder"
#   build-deps-HASH      the Build-Depends of debian/control, on base (HASH
#                        follows the field: a changed field makes a new layer)
#   lintian-, autopkgtest-...  the suite's lintian, and its autopkgtest
# Each run stacks a scratch layer on them and throws it away, so every build
# starts from the same fresh root and the second run downloads nothing.
# BRELU_ROOT_REFRESH=1 makes the suite's layers again, with the archive's
# packages of the day. apt in the roots takes a Release file past its
# Valid-Until date (sid's lasts a week): a mirror that is a snapshot of the
# archive, or a machine whose clock runs ahead of it, still serves.

BRELU_ROOTS=${BRELU_ROOTS:-/var/cache/brelu/roots}
BRELU_MIRROR=${BRELU_MIRROR:-http://deb.debian.org/debian}
BRELU_IN_ROOT=$BRELU_ROOT/scripts/lib/in-root
# The builder's user id inside every root; the source tree is given to it.
BRELU_BUILDER_UID=1000

# brelu_suite NAME: the suite's code name (unstable is sid), or a failure.
brelu_suite() {
    case $1 in
    bookworm | trixie | sid) echo "$1" ;;
    unstable) echo sid ;;
    *)
        echo "unknown suite «$1»: bookworm, trixie or sid (unstable)" >&2
        return 1
        ;;
    esac
}

# brelu_root_base SUITE: makes SUITE's base root once.
brelu_root_base() {
    local suite=$1 dir=$BRELU_ROOTS/$1
    [ -d "$dir/base" ] && [ -z "${BRELU_ROOT_REFRESH:-}" ] && return 0
    rm -rf "$dir"
    mkdir -p "$dir"
    brelu_phase "Making a minimal $suite root in $dir/base (debootstrap)" \
        debootstrap --variant=minbase "$suite" "$dir/base.tmp" "$BRELU_MIRROR"
    brelu_phase "Installing build-essential and the user builder in the $suite root" \
        "$BRELU_IN_ROOT" --dir "$dir/base.tmp" sh -ec "
            export DEBIAN_FRONTEND=noninteractive
            echo 'Acquire::Check-Valid-Until \"false\";' >/etc/apt/apt.conf.d/50brelu-snapshot
            apt-get update
            apt-get install -y --no-install-recommends -o Dpkg::Use-Pty=0 build-essential
            apt-get clean
            useradd --create-home --uid $BRELU_BUILDER_UID --shell /bin/bash builder"
    mv "$dir/base.tmp" "$dir/base"
}

# brelu_root_layer SUITE NAME KEY SCRIPT: the layer NAME-KEY on SUITE's base,
# made once by running the sh SCRIPT as root in it; its path in BRELU_LAYER.
# An older key's layer of that name goes. The SCRIPT sees the tree's
# debian/control in /srv/control/debian.
brelu_root_layer() {
    local suite=$1 name=$2 key=$3 script=$4 dir=$BRELU_ROOTS/$1
    BRELU_LAYER=$dir/$name-$key
    [ -d "$BRELU_LAYER" ] && return 0
    rm -rf "$dir/$name"-* "$dir/scratch-$name"
    local scratch=$dir/scratch-$name
    mkdir -p "$scratch/upper/srv/control/debian"
    cp "$BRELU_ROOT/debian/control" "$scratch/upper/srv/control/debian/"
    brelu_phase "Making the $suite layer $name" "$BRELU_IN_ROOT" "$dir/base" "$scratch" sh -ec "
        export DEBIAN_FRONTEND=noninteractive
        $script
        apt-get clean
        rm -rf /srv/control"
    rm -rf "$scratch/upper/tmp"
    mv "$scratch/upper" "$BRELU_LAYER"
    rm -rf "$scratch"
}

# brelu_root_run SUITE LAYER SCRATCH TEXT COMMAND...: runs COMMAND as root
# in a throw-away root (SCRATCH, which the caller fills and empties) stacked
# on LAYER and SUITE's base, as the phase TEXT.
brelu_root_run() {
    local suite=$1 layer=$2 scratch=$3 text=$4
    shift 4
    brelu_phase "$text" "$BRELU_IN_ROOT" "$layer:$BRELU_ROOTS/$suite/base" "$scratch" "$@"
}

# brelu_build_depends_key: a short hash of debian/control's Build-Depends.
brelu_build_depends_key() {
    awk '/^Build-Depends/ { on = 1; print; next } on && /^[ \t]/ { print; next } { on = 0 }' \
        "$BRELU_ROOT/debian/control" | sha256sum | cut -c1-12
}

# brelu_package_in SUITE OUT: the source package from the files git tracks,
# built with its tests in a fresh SUITE root as the user builder, then the
# suite's lintian (--pedantic) on it and its autopkgtest (the null runner, in
# another fresh root); the packages, lintian.txt and autopkgtest/ in OUT.
# Fails on a failed build or test, and on lintian's errors and warnings.
brelu_package_in() {
    local suite=$1 out=$2 version start
    version=$(dpkg-parsechangelog -l "$BRELU_ROOT/debian/changelog" -S Version)
    local upstream=${version%-*}
    upstream=${upstream#*:}
    brelu_root_base "$suite"
    brelu_root_layer "$suite" build-deps "$(brelu_build_depends_key)" \
        "apt-get update; apt-get build-dep -y --no-install-recommends -o Dpkg::Use-Pty=0 /srv/control"
    local build_layer=$BRELU_LAYER
    brelu_root_layer "$suite" lintian 1 \
        "apt-get update; apt-get install -y --no-install-recommends -o Dpkg::Use-Pty=0 lintian"
    local lintian_layer=$BRELU_LAYER
    brelu_root_layer "$suite" autopkgtest 1 \
        "apt-get update; apt-get install -y --no-install-recommends -o Dpkg::Use-Pty=0 autopkgtest"
    local autopkgtest_layer=$BRELU_LAYER

    rm -rf "$out"
    mkdir -p "$out"
    local scratch=$out/scratch home=$out/scratch/upper/home/builder
    mkdir -p "$home/brelu-$upstream"
    brelu_tracked_files | tar -C "$home/brelu-$upstream" -xf -
    brelu_orig_tarball "$home/brelu-$upstream" "$home" "$version"
    chown -R "$BRELU_BUILDER_UID:$BRELU_BUILDER_UID" "$home"
    local options=${DEB_BUILD_OPTIONS:-}
    [[ " $options " == *" parallel="* ]] || options="$options parallel=$(nproc)"
    start=$SECONDS
    brelu_root_run "$suite" "$build_layer" "$scratch" \
        "Building the package with its tests in a fresh $suite root" \
        runuser -u builder -- env HOME=/home/builder DEB_BUILD_OPTIONS="${options# }" \
        sh -c 'cd ~/brelu-* && dpkg-buildpackage -us -uc $1' sh "$(brelu_build_kind "$BRELU_ROOT/debian/changelog")"
    echo "Built in $((SECONDS - start)) s ($suite)"
    find "$home" -maxdepth 1 -type f -name 'brelu*' -exec cp -t "$out" {} +
    rm -rf "$scratch"

    mkdir -p "$scratch/upper/srv/package"
    cp "$out"/brelu[_-]* "$scratch/upper/srv/package/"
    local status=0
    brelu_root_run "$suite" "$lintian_layer" "$scratch" "Running $suite's lintian on the package" \
        sh -c 'cd /srv/package && lintian --pedantic --display-info --allow-root --fail-on error,warning \
                   $(ls brelu_*.dsc 2>/dev/null) brelu_*.changes *.deb >lintian.txt 2>&1
               status=$?; cat lintian.txt; exit $status' ||
        status=$?
    cp "$scratch/upper/srv/package/lintian.txt" "$out/lintian.txt"
    rm -rf "$scratch"
    echo "lintian ($suite, $(wc -l <"$out/lintian.txt") lines):"
    sed 's/^/  /' "$out/lintian.txt"
    [ "$status" -eq 0 ] || return "$status"

    # The tests come from the source package; a rebuild (binNMU) has none of
    # its own, and takes them from the tree.
    mkdir -p "$scratch/upper/srv/package" "$scratch/upper/srv/source"
    cp "$out"/brelu[_-]* "$scratch/upper/srv/package/"
    local source=/srv/source/
    if compgen -G "$out/brelu_*.dsc" >/dev/null; then
        source=./$(basename "$out"/brelu_*.dsc)
    else
        brelu_tracked_files | tar -C "$scratch/upper/srv/source" -xf -
    fi
    start=$SECONDS
    brelu_root_run "$suite" "$autopkgtest_layer" "$scratch" \
        "Running the autopkgtest in a fresh $suite root (null runner, as builder)" \
        sh -c 'cd /srv/package && autopkgtest --user=builder --output-dir=/srv/autopkgtest \
                   ./brelu_*.deb "$1" -- null' sh "$source" || status=$?
    cp -r "$scratch/upper/srv/autopkgtest" "$out/autopkgtest" 2>/dev/null || true
    rm -rf "$scratch"
    echo "autopkgtest ($suite, $((SECONDS - start)) s):"
    sed 's/^/  /' "$out/autopkgtest/summary" 2>/dev/null || echo "  no summary"
    return "$status"
}
