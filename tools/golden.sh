#!/bin/sh
# Rewrites the expected outputs in tests/fixtures/golden/ with the given raterix-cli;
# `git diff tests/fixtures/golden` then shows every change. Usually run as `tools/dev.sh golden`, which builds raterix-cli first.
#   tools/golden.sh <raterix-cli>
# For every table in samples/ and tests/fixtures/golden/input/ it writes
#   <table>.report.<lang>-<point|comma>.txt    the report in English and German, with '.' or ','
#   <table>.details.<lang>-<point|comma>.txt   the details likewise
#   <table>.json                               the JSON, which is the same in every language
# and the agreement's methods paragraph, unweighted on a table with a gap and weighted from a
# population, in English with '.' and in German with ',' of the same scores:
#   <table>.methods-<coefficient>.<lang>-<point|comma>.txt
# The tests read these files; none of them is edited by hand. A table without an ICC still has
# its output, and raterix-cli then ends with status 1. The tables come in on standard input,
# where one without a score is the empty table; given as a file, such a table is refused.
set -eu
cd "$(dirname "$0")/.."
cli=$(realpath "$1")
out=tests/fixtures/golden

rm -f "$out"/*.report.*.txt "$out"/*.details.*.txt "$out"/*.methods-*.txt "$out"/*.json
for table in samples/*.txt "$out"/input/*.txt; do
    name=$(basename "$table" .txt)
    for lang in en de; do
        for separator in point comma; do
            char=.
            [ "$separator" = comma ] && char=,
            suffix=$lang-$separator.txt
            LC_ALL=C "$cli" --lang "$lang" --decimal-separator "$char" <"$table" \
                >"$out/$name.report.$suffix" 2>/dev/null || [ $? -eq 1 ]
            LC_ALL=C "$cli" --lang "$lang" --decimal-separator "$char" --format details \
                <"$table" >"$out/$name.details.$suffix"
        done
    done
    LC_ALL=C "$cli" --format json <"$table" >"$out/$name.json" 2>/dev/null || [ $? -eq 1 ]
done

# agreement_methods <sample> <coefficient> <raterix-cli option>...
agreement_methods() {
    table=$1
    name=$2
    shift 2
    LC_ALL=C "$cli" --lang en --decimal-separator . --format methods "$@" \
        <"samples/$table.txt" >"$out/$table.methods-$name.en-point.txt"
    sed 's/\./,/g' "samples/$table.txt" |
        LC_ALL=C "$cli" --lang de --decimal-separator , --format methods "$@" \
            >"$out/$table.methods-$name.de-comma.txt"
}
agreement_methods essays gwet-ac1 --agreement gwetAC1
agreement_methods wines gwet-ac2-quadratic --agreement gwetAC2 --weights quadratic --population 40
echo "golden files written to $out/"
