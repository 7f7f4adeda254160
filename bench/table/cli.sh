#!/usr/bin/env bash
# The table command against daff's own command-line tool, whole processes:
# `juxtra-engine table` on the request JSON (standard input) and on the two
# CSV files, `daff --id id` on the same CSV files.
# Usage: bench/table/cli.sh BUILD_DIR   (ROWS="50000 200000" by default)
# BEFORE=OTHER_BUILD_DIR also runs that build's command beside it (before/after).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
engine=${1:?build folder}/engine/cli/juxtra-engine
before=${BEFORE:+$BEFORE/engine/cli/juxtra-engine}
out=$root/bench/results/table
daff=$root/bench/node_modules/.bin/daff
mkdir -p "$out"
cd "$root"
source bench/table/measure.sh

printf '| contender | wall s | CPU s | peak RSS MB | load |\n|---|---|---|---|---|\n'
for rows in ${ROWS:-50000 200000}; do
  request=$out/table-$rows.json
  [ -f "$request" ] || node bench/table/gen.mjs "$rows" "$request" > /dev/null
  [ -f "$out/a-$rows.csv" ] || node bench/table/to-csv.mjs "$request" "$out/a-$rows.csv" "$out/b-$rows.csv"
  if [ -n "$before" ]; then
    measure "$rows rows: before: juxtra-engine table < request.json" "$before table < $request"
    measure "$rows rows: before: juxtra-engine table a.csv b.csv" "$before table $out/a-$rows.csv $out/b-$rows.csv"
  fi
  measure "$rows rows: juxtra-engine table < request.json" "$engine table < $request"
  measure "$rows rows: juxtra-engine table a.csv b.csv" "$engine table $out/a-$rows.csv $out/b-$rows.csv"
  measure "$rows rows: daff --id id a.csv b.csv" "$daff --id id $out/a-$rows.csv $out/b-$rows.csv"
  # Where the driver's time goes (one run, steps on standard error).
  for e in $before $engine; do
    echo "split, $rows rows, $e, request JSON: $("$e" table --timing < "$request" 2>&1 > /dev/null | tr '\n' ';')"
    echo "split, $rows rows, $e, CSV files: $("$e" table --timing "$out/a-$rows.csv" "$out/b-$rows.csv" 2>&1 > /dev/null | tr '\n' ';')"
  done
done
