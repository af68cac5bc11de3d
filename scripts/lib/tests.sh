# Sourced by scripts/test and scripts/test-asan, after scripts/lib/quietly.sh: the whole suite
# run with its output in a log, and only what matters printed.

# run_tests NAME PRESET JOBS: runs every test of build/PRESET, JOBS at a time, with the
# processor count faked when FAKE_PROCESSORS is set (tests/support/fake_processors.cpp). The
# output goes to build/PRESET/ctest.log; printed are the output of each test that failed and
# ctest's totals, whose "N tests failed out of M" .ci/run counts. Returns ctest's status.
run_tests() {
    local name=$1 preset=$2 jobs=$3 status=0
    local log=$root/build/$preset/ctest.log
    local fake=()
    if [ -n "${FAKE_PROCESSORS:-}" ]; then
        fake=(env "LD_PRELOAD=$root/build/$preset/tests/support/libtessaro_fake_processors.so"
              "TESSARO_FAKE_PROCESSORS=$FAKE_PROCESSORS")
        echo "$name: every test process sees $FAKE_PROCESSORS processors"
    fi
    (cd "$root" && "${fake[@]}" ctest --preset "$preset" -j "$jobs") >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        # A failed test's result line and the output below it, up to the next test's line; the
        # dots that pad its name to the longest name squeezed.
        awk '
            /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / {
                shown = /\*\*\*|Not Run/
                if (shown) { sub(/ \.\.\.+/, " "); print "---"; }
            }
            /^ *Start +[0-9]+: / || /^[0-9]+% tests passed/ { shown = 0 }
            shown { print }
        ' "$log"
        echo "---"
    fi
    if grep -q '^[0-9]*% tests passed' "$log"; then
        sed -n '/^[0-9]*% tests passed/,$p' "$log"
    else
        tail -n 40 "$log"
    fi
    [ "$status" -eq 0 ] || echo "$name: the whole output of the tests is in $log"
    return "$status"
}
