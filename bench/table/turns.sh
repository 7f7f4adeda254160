#!/usr/bin/env bash
# WebAssembly table contenders in turns: each round runs every contender once,
# each in a process of its own (contender.mjs), so that the VM's changing speed
# falls on all of them alike. Prints, per contender, the median and range of
# wall ms, the median CPU ms, peak RSS and first-touched pages, and the load.
# Usage (after run.sh has compiled the wrapper):
#   bench/table/turns.sh ROWS MODE [ROUNDS] [CONTENDERS]
# e.g. bench/table/turns.sh 50000 hot 5 "wasm daff-key daff-key-nohtml"
# RUNS=5 times 5 runs in each process after its warm-up (the method exactly:
# "hot" warms up on the same tables) and takes their medians.
# "native" is the native engine from parsed grids to the diff table
# (bench_table_native --engine, on huge pages as the driver; NATIVE names the
# program, build/release's by default): 1 + RUNS runs in its process and the
# median of all of them (the first, the slowest, can only raise it), whatever
# the mode.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rows=$1 mode=$2 rounds=${3:-5}
contenders=${4:-wasm daff-key daff-key-nohtml}
file=$root/bench/results/table/table-$rows.json
[ -f "$file" ] || node "$root/bench/table/gen.mjs" "$rows" "$file"
native=${NATIVE:-$root/build/release/engine/sheet/bench_table_native}
log=$(mktemp)
for ((i = 0; i < rounds; i++)); do
  for c in $contenders; do
    load=$(cut -d' ' -f1 /proc/loadavg)
    if [ "$c" = native ]; then
      GLIBC_TUNABLES=glibc.malloc.hugetlb=1 /usr/bin/time -f '%M' -o "$log.rss" \
        "$native" --engine "$file" "$((${RUNS:-1} + 1))" > "$log.run"
      node -e 'const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
        console.log(["native", r.median_ms, r.cpu_ms, 0, process.argv[2], process.argv[3]].join(" "))' \
        "$log.run" "$(cat "$log.rss")" "$load" >> "$log"
      continue
    fi
    /usr/bin/time -f '%M' -o "$log.rss" node "$root/bench/table/contender.mjs" "$c" "$file" "$mode" > "$log.run"
    node -e 'const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
      console.log([r.contender, r.ms, r.cpuMs, r.faults, process.argv[2], process.argv[3]].join(" "))' \
      "$log.run" "$(cat "$log.rss")" "$load" >> "$log"
  done
done
printf '| rows | mode | contender | median ms (range) | CPU ms | peak RSS MB | new pages | load |\n'
printf '|---|---|---|---|---|---|---|---|\n'
node -e '
const lines = require("fs").readFileSync(process.argv[1], "utf8").trim().split("\n").map((l) => l.split(" "));
const med = (a) => [...a].sort((x, y) => x - y)[(a.length - 1) >> 1];
for (const c of process.argv[4].split(" ")) {
  const r = lines.filter((l) => l[0] === c);
  const col = (k) => r.map((l) => Number(l[k]));
  const ms = col(1), rss = col(4).map((k) => Math.round(k / 1024)), load = col(5);
  console.log(`| ${process.argv[2]} | ${process.argv[3]} | ${c} | ${med(ms)} (${Math.min(...ms)}–${Math.max(...ms)}) | ${med(col(2))} | ${Math.min(...rss)}–${Math.max(...rss)} | ${med(col(3))} | ${Math.min(...load)}–${Math.max(...load)} |`);
}' "$log" "$rows" "$mode" "$contenders"
rm -f "$log" "$log.rss" "$log.run"
