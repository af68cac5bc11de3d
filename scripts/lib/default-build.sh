# Sourced by scripts/run, scripts/score and scripts/import, which share build/default with
# scripts/test: the same preset and the same flags, so that one build serves them all. Like
# scripts/test, they take another preset from PRESET (.ci/run runs the README's examples on
# the build it tested, build/ci).

. "$root/scripts/lib/quietly.sh"

# default_build NAME TARGET...: installs what building needs when it is missing, then brings
# the targets in build/$PRESET up to date, configuring it first if it never was. Says nothing
# unless a step fails: the build's output goes to build/$PRESET/build.log, which is named,
# with the failure, only then (scripts/check-first-run). $root is the top of the source tree;
# afterwards $build is the build folder.
default_build() {
    local name=$1 preset=${PRESET:-default}
    shift
    build=$root/build/$preset
    "$root/scripts/bootstrap"
    local log=$build/build.log
    mkdir -p "$build"
    : >"$log"
    if [ ! -f "$build/build.ninja" ]; then
        quietly "$name" "$log" cmake --preset "$preset" -S "$root"
    fi
    quietly "$name" "$log" cmake --build "$build" --target "$@"
}
