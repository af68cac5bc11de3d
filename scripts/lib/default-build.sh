# Sourced by scripts/run, scripts/score and scripts/import, which share build/default with
# scripts/test: the same preset and the same flags, so that one build serves them all. Like
# scripts/test, they take another preset from PRESET (.ci/run runs the README's examples on
# the build it tested, build/ci).

# default_build NAME TARGET...: installs what building needs when it is missing, then brings
# the targets in build/$PRESET up to date, configuring it first if it never was. Says one line
# when there is something to build and nothing more unless a step fails; then it shows that
# step's output and exits with its status. $root is the top of the source tree; afterwards
# $build is the build folder.
default_build() {
    local name=$1 preset=${PRESET:-default}
    shift
    build=$root/build/$preset
    "$root/scripts/bootstrap"
    if [ ! -f "$build/build.ninja" ]; then
        echo "$name: building $* in build/$preset; the first build takes some minutes" >&2
        quietly cmake --preset "$preset" -S "$root"
    elif ! ninja -C "$build" -n "$@" 2>/dev/null | grep -q '^ninja: no work to do'; then
        echo "$name: building $* in build/$preset" >&2
    fi
    quietly cmake --build "$build" --target "$@"
}

# quietly COMMAND...: runs the command with its output kept aside, shown only when it fails.
quietly() {
    local log status=0
    log=$(mktemp)
    "$@" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        cat "$log" >&2
        rm -f "$log"
        exit "$status"
    fi
    rm -f "$log"
}
