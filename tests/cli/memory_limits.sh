#!/bin/sh
# tessaro-score under ever lower limits of virtual memory, on a file large enough to be read
# in pieces on threads of their own: where the system gives no thread, or too little memory,
# the scorer must still end by itself, either with the table or with exit status 74, never
# killed by a signal.
#
#   memory_limits.sh TESSARO-SCORE SCRATCH-FOLDER
set -u
score=$1
dir=$2
mkdir -p "$dir"
file=$dir/memory-limits.txt
awk 'BEGIN {
    print "{ go | stay | maybe }"
    for (s = 0; s < 6; s++) for (v = 0; v < 4; v++) print "s" s " = v" v
    split("go stay maybe", r, " ")
    for (c = 0; c < 90000; c++) {
        print "[" r[c % 3 + 1] "]"
        for (s = 0; s < 6; s++) print "s" s " = v" int((c * 7 + s * 13) / 3) % 4
    }
}' > "$file"
"$score" "$file" > "$dir/expected.txt" || exit 1

failed=0
limit=4000
while [ "$limit" -le 48000 ]; do
    (ulimit -v "$limit" && exec "$score" "$file") > "$dir/out.txt" 2> "$dir/err.txt"
    status=$?
    case $status in
    0) cmp -s "$dir/out.txt" "$dir/expected.txt" ||
        { echo "limit $limit KiB: another table"; failed=1; } ;;
    74) grep -q '^tessaro-score: ' "$dir/err.txt" ||
        { echo "limit $limit KiB: exit 74 without a message"; failed=1; } ;;
    127) ;; # the program could not even be loaded
    *) echo "limit $limit KiB: exit status $status: $(head -c 200 "$dir/err.txt")"; failed=1 ;;
    esac
    limit=$((limit + 1000))
done
rm -f "$file" "$dir/out.txt" "$dir/err.txt" "$dir/expected.txt"
exit "$failed"
