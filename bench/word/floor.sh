#!/usr/bin/env bash
# The driver's reading beside the floor under any reader (word_read_floor),
# fresh processes taken in turns on the same request. Prints the median wall
# ms of each step. Usage: bench/word/floor.sh BUILD_DIR [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cli=${1:?build folder}/engine/cli
runs=${2:-11}
out=$root/bench/results/word
[ -f "$out/input-2m.json" ] || node "$root/bench/word/generate.mjs" "$out" > /dev/null
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
printf '| tokens | floor: input | floor: pass | floor: ids | floor total | driver: read | driver: compare | load |\n'
printf '|---|---|---|---|---|---|---|---|\n'
for size in 200k 2m; do
  load=$(cut -d' ' -f1 /proc/loadavg)
  log=$(mktemp)
  for ((i = 0; i < runs; i++)); do
    "$cli/word_read_floor" < "$out/input-$size.json" 2>> "$log"
    "$cli/juxtra-engine" word --timing < "$out/input-$size.json" 2>> "$log" > /dev/null
  done
  step() { sed -n "s/.*$1: \([0-9.]*\) ms wall.*/\1/p" "$log" | median; }
  printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$size" "$(step input)" "$(step pass)" \
    "$(step ids)" "$(sed -n 's/input: \([0-9.]*\) ms wall pass: \([0-9.]*\) ms wall ids: \([0-9.]*\).*/\1 \2 \3/p' "$log" |
      awk '{print $1 + $2 + $3}' | median)" "$(step read)" "$(step compare)" "$load"
  rm -f "$log"
done
