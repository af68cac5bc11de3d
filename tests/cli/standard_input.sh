#!/bin/sh
# tessaro-score - reads the collection from the standard input: a file redirected to it (read
# in pieces side by side when it is large) and a pipe (read once, from start to end) give what
# the file named gives; so does the table of --classify there. A refused collection there is
# called "-".
#
#   standard_input.sh TESSARO-SCORE SCRATCH-FOLDER EXAMPLE-FILE
set -u
score=$1
dir=$2
example=$3
mkdir -p "$dir"
large=$dir/standard-input.txt
awk 'BEGIN {
    print "{ go | stay | maybe }"
    for (s = 0; s < 6; s++) for (v = 0; v < 4; v++) print "s" s " = v" v
    split("go stay maybe", r, " ")
    for (c = 0; c < 90000; c++) {
        print "[" r[c % 3 + 1] "]"
        for (s = 0; s < 6; s++) print "s" s " = v" int((c * 7 + s * 13) / 3) % 4
    }
}' > "$large"

failed=0
for file in "$example" "$large"; do
    for option in --counts --self-check; do
        "$score" "$file" "$option" > "$dir/expected.txt" || exit 1
        "$score" - "$option" < "$file" > "$dir/redirected.txt" 2>&1
        cmp -s "$dir/redirected.txt" "$dir/expected.txt" ||
            { echo "$file $option redirected: $(head -c 300 "$dir/redirected.txt")"; failed=1; }
        cat "$file" | "$score" - "$option" > "$dir/piped.txt" 2>&1
        cmp -s "$dir/piped.txt" "$dir/expected.txt" ||
            { echo "$file $option piped: $(head -c 300 "$dir/piped.txt")"; failed=1; }
    done
done

# The table of --classify from the standard input: told to be a collection file by its first
# bytes, which a pipe keeps for the reader.
for file in "$example" "$large"; do
    "$score" "$file" --classify "$file" --format csv > "$dir/expected.txt" || exit 1
    "$score" "$file" --classify - --format csv < "$file" > "$dir/redirected.txt" 2>&1
    cmp -s "$dir/redirected.txt" "$dir/expected.txt" ||
        { echo "$file --classify redirected: $(head -c 300 "$dir/redirected.txt")"; failed=1; }
    cat "$file" | "$score" "$file" --classify - --format csv > "$dir/piped.txt" 2>&1
    cmp -s "$dir/piped.txt" "$dir/expected.txt" ||
        { echo "$file --classify piped: $(head -c 300 "$dir/piped.txt")"; failed=1; }
done

printf '{ a | b }\nx = 1\n' | "$score" - > /dev/null 2> "$dir/err.txt"
status=$?
expected='tessaro-score: "-" is not a correct collection file.
-:2: no case'
if [ "$status" -ne 1 ] || [ "$(cat "$dir/err.txt")" != "$expected" ]; then
    echo "refused on the standard input: exit $status: $(cat "$dir/err.txt")"
    failed=1
fi
rm -f "$large" "$dir"/*.txt
exit "$failed"
