#!/bin/sh
# Tables that are streams: a FIFO is opened once (a second open would wait for a writer that is
# gone) and judged or imported as the file it came from; a stream of bytes that is no text, such
# as /dev/zero, is refused at once, in little memory and without copying it anywhere, and one of
# text without a line end once its record passes the most a record may hold.
#
#   streams.sh TESSARO-SCORE TESSARO-IMPORT SCRATCH-FOLDER EXAMPLES-FOLDER [KIB|none]
#
# KIB: the limit of virtual memory for the refusals (400000 when not given); none: no limit.
set -u
score=$1
import=$2
dir=$3
examples=$4
limit=${5:-400000}
mkdir -p "$dir"
rm -f "$dir"/*
model=$examples/play-tennis.txt
table=$examples/play-tennis.csv
failed=0
limit_memory() {
    [ "$limit" = none ] || ulimit -v "$limit"
}
fail() {
    echo "$1"
    failed=1
}

# Judged and imported from a FIFO whose writer has gone by the time the table is read.
"$score" "$model" --evaluate "$table" > "$dir/expected.txt" || exit 1
"$import" "$table" --skip-column day --output - > "$dir/expected.tessaro" 2> /dev/null || exit 1
mkfifo "$dir/table.fifo" || exit 1
cat "$table" > "$dir/table.fifo" &
timeout 20 "$score" "$model" --evaluate "$dir/table.fifo" > "$dir/out.txt" 2> "$dir/err.txt"
status=$?
wait
[ "$status" -eq 0 ] || fail "--evaluate FIFO: exit status $status: $(head -c 200 "$dir/err.txt")"
cmp -s "$dir/out.txt" "$dir/expected.txt" || fail "--evaluate FIFO: another evaluation"
cat "$table" > "$dir/table.fifo" &
timeout 20 "$import" "$dir/table.fifo" --skip-column day --output - > "$dir/out.tessaro" \
    2> "$dir/err.txt"
status=$?
wait
[ "$status" -eq 0 ] || fail "import FIFO: exit status $status: $(head -c 200 "$dir/err.txt")"
# The first line names the table, which is the FIFO here.
tail -n +2 "$dir/out.tessaro" | cmp -s - "$(tail -n +2 "$dir/expected.tessaro" > "$dir/e" &&
    echo "$dir/e")" || fail "import FIFO: another collection"

# /dev/zero: refused by its first bytes, in a few seconds and under a low memory limit, with the
# temporary folder left as it was.
if [ -c /dev/zero ]; then
    mkdir -p "$dir/tmp"
    (limit_memory && exec timeout 20 "$score" "$model" --classify /dev/zero) \
        > "$dir/out.txt" 2> "$dir/err.txt"
    status=$?
    [ "$status" -eq 1 ] || fail "--classify /dev/zero: exit status $status"
    grep -q 'no text table' "$dir/err.txt" ||
        fail "--classify /dev/zero: $(head -c 200 "$dir/err.txt")"
    (limit_memory && TMPDIR=$dir/tmp exec timeout 20 "$import" /dev/zero --output "$dir/z") \
        > "$dir/out.txt" 2> "$dir/err.txt"
    status=$?
    [ "$status" -eq 1 ] || fail "import /dev/zero: exit status $status"
    grep -q 'no text table' "$dir/err.txt" ||
        fail "import /dev/zero: $(head -c 200 "$dir/err.txt")"
    [ -z "$(ls -A "$dir/tmp")" ] || fail "import /dev/zero: left $(ls -A "$dir/tmp")"
    [ ! -e "$dir/z" ] || fail "import /dev/zero: wrote a collection"

    # Text without an end of line: refused once a record passes 16 MiB, in the same memory.
    tr '\0' a < /dev/zero | (limit_memory && exec timeout 30 "$score" "$model" --classify -) \
        > "$dir/out.txt" 2> "$dir/err.txt"
    status=$?
    [ "$status" -eq 1 ] || fail "--classify endless line: exit status $status"
    grep -q 'longer than 16 MiB' "$dir/err.txt" ||
        fail "--classify endless line: $(head -c 200 "$dir/err.txt")"
    tr '\0' a < /dev/zero |
        (limit_memory && TMPDIR=$dir/tmp exec timeout 30 "$import" - --output "$dir/z") \
            > "$dir/out.txt" 2> "$dir/err.txt"
    status=$?
    [ "$status" -eq 1 ] || fail "import endless line: exit status $status"
    grep -q 'longer than 16 MiB' "$dir/err.txt" ||
        fail "import endless line: $(head -c 200 "$dir/err.txt")"
    [ -z "$(ls -A "$dir/tmp")" ] || fail "import endless line: left $(ls -A "$dir/tmp")"
fi
rm -rf "$dir"
exit "$failed"
