#!/bin/sh
# A table judged by GNU parallel in blocks, each block its own tessaro-score with the table's
# header line in front, gives the same rows as one tessaro-score over the whole table: the
# header once from the table's first line alone, then every block without it.
#
#   parallel.sh TESSARO-SCORE SCRATCH-FOLDER COLLECTION
set -u
score=$1
dir=$2
collection=$3
if ! command -v parallel > /dev/null; then
    echo "GNU parallel is not installed (scripts/bootstrap installs it)"
    exit 77
fi
mkdir -p "$dir"
table=$dir/days.csv
# Days at random, some with a value the collection does not know and some with a cell left
# empty, about 1.5 MiB: a few dozen blocks of 32 KiB.
awk 'BEGIN {
    srand(7)
    split("sunny overcast rain fog", outlook, " ")
    split("hot mild cool", temperature, " ")
    split("high normal", humidity, " ")
    split("weak strong", wind, " ")
    split("yes no", play, " ")
    print "day,outlook,temperature,humidity,wind,play"
    for (d = 1; d <= 40000; d++) {
        t = int(rand() * 10) == 0 ? "" : temperature[int(rand() * 3) + 1]
        print d "," outlook[int(rand() * 4) + 1] "," t "," humidity[int(rand() * 2) + 1] "," \
            wind[int(rand() * 2) + 1] "," play[int(rand() * 2) + 1]
    }
}' > "$table"

failed=0
"$score" "$collection" --classify "$table" --actual play --format csv > "$dir/direct.csv" \
    2> /dev/null || exit 1
{
    head -n 1 "$table" | "$score" "$collection" --classify - --actual play --format csv
    parallel --will-cite --pipe --header : --keep-order --block 32k \
        "$score" "$collection" --classify - --actual play --format csv --no-header < "$table"
} > "$dir/parallel.csv" 2> "$dir/err.txt"
if ! cmp -s "$dir/parallel.csv" "$dir/direct.csv"; then
    echo "parallel: $(head -c 300 "$dir/parallel.csv"); errors: $(head -c 300 "$dir/err.txt")"
    failed=1
fi
jobs=$(grep -c 'rows not judged' "$dir/err.txt")
if [ "$jobs" -lt 10 ]; then
    echo "parallel ran only $jobs jobs that judged rows"
    failed=1
fi
rm -f "$dir"/*.csv "$dir"/*.txt
exit "$failed"
