#!/usr/bin/env bash
# Table diff benchmark: each contender runs in its own process on the same
# generated inputs; prints median time and median peak memory per contender.
# Usage: bench/table/run.sh [BUILD_DIR]   (default build/h-table; needs the
# bench_table_native target and app/wasm/table-engine.js built)
# ROWS="50000" and CONTENDERS="wasm:cold daff-key:cold" pick a subset (daff without a
# key, "daff:cold", takes minutes at 200k and is left out unless asked for).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/h-table}
out=$root/bench/results/table
mkdir -p "$out"
cd "$root"

for rows in 50000 200000; do
  [ -f "$out/table-$rows.json" ] || node bench/table/gen.mjs "$rows" "$out/table-$rows.json"
done

# The worker's wrapper, compiled to JavaScript next to a copy of the engine.
rm -rf "$out/app"
# With it, the table view's drawing of the result (table-html.ts).
npx tsc --ignoreConfig app/sheet/table-engine.ts app/sheet/tool/compare/table-html.ts \
  --outDir "$out/app/sheet" --module es2022 --target es2022 --moduleResolution bundler --skipLibCheck
# Node needs the file extension on the wrapper's own relative imports.
sed -i -E "s#(from '(\.\.?/)+[a-z/-]+)';#\1.js';#" $(find "$out/app/sheet" -name '*.js')
mkdir -p "$out/app/wasm"
cp app/wasm/table-engine.js "$out/app/wasm/"

native=$build/engine/sheet/bench_table_native
runs_for() { [ "$1" -le 50000 ] && echo 5 || echo 3; }

# One run: prints "ms maxRssKB".
run_one() {
  local contender=$1 file=$2 mode=${3:-cold} log
  log=$(mktemp)
  if [ "$contender" = native ]; then
    /usr/bin/time -f '%M' -o "$log.rss" "$native" "$file" 1 > "$log"
    echo "$(node -e 'console.log(JSON.parse(require("fs").readFileSync(process.argv[1],"utf8")).median_ms)' "$log") $(cat "$log.rss")"
  else
    /usr/bin/time -f '%M' -o "$log.rss" node bench/table/contender.mjs "$contender" "$file" "$mode" > "$log"
    echo "$(node -e 'console.log(JSON.parse(require("fs").readFileSync(process.argv[1],"utf8")).ms)' "$log") $(cat "$log.rss")"
  fi
  rm -f "$log" "$log.rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

printf '| rows | contender | start | median ms | median peak RSS MB | runs |\n'
printf '|---|---|---|---|---|---|\n'
for rows in ${ROWS:-50000 200000}; do
  file=$out/table-$rows.json
  n=$(runs_for "$rows")
  for entry in ${CONTENDERS:-native:cold wasm:cold daff-key:cold daff-key-nohtml:cold wasm:warm daff-key:warm daff-key-nohtml:warm}; do
    contender=${entry%:*}
    mode=${entry#*:}
    results=()
    for ((i = 0; i < n; i++)); do results+=("$(run_one "$contender" "$file" "$mode")"); done
    ms=$(printf '%s\n' "${results[@]}" | awk '{print $1}' | median)
    rss=$(printf '%s\n' "${results[@]}" | awk '{print $2}' | median)
    printf '| %s | %s | %s | %s | %s | %s |\n' "$rows" "$contender" "$mode" "$ms" "$((rss / 1024))" "$n"
  done
done
