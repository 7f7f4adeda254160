#!/usr/bin/env bash
# The driver's reading beside the floor under any reader (word_read_floor),
# fresh processes taken in turns on the same request. Prints the median wall
# ms of each step, and apart from the floor the time to find and hash every
# key without looking it up. Usage: bench/word/floor.sh BUILD_DIR [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cli=${1:?build folder}/engine/cli
runs=${2:-11}
out=$root/bench/results/word
[ -f "$out/input-2m.json" ] || node "$root/bench/word/generate.mjs" "$out" > /dev/null
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
printf '| tokens | floor: input | floor: pass | floor: ids | floor total | hashing alone | driver: read | driver: compare | load |\n'
printf '|---|---|---|---|---|---|---|---|---|\n'
for size in 200k 2m; do
  load=$(cut -d' ' -f1 /proc/loadavg)
  floor=$(mktemp)
  driver=$(mktemp)
  for ((i = 0; i < runs; i++)); do
    "$cli/word_read_floor" < "$out/input-$size.json" 2>> "$floor"
    "$cli/juxtra-engine" word --timing < "$out/input-$size.json" 2>> "$driver" > /dev/null
  done
  # step LOG NAME: the median wall ms of that step.
  step() { sed -n "s/^$2: \([0-9.]*\) ms wall.*/\1/p" "$1" | median; }
  # The floor of each run: its three steps added.
  total=$(awk '/^(input|pass|ids): / {sum += $2} /^ids: / {printf "%.1f\n", sum; sum = 0}' "$floor" | median)
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$size" "$(step "$floor" input)" \
    "$(step "$floor" pass)" "$(step "$floor" ids)" "$total" "$(step "$floor" hashes)" \
    "$(step "$driver" read)" "$(step "$driver" compare)" "$load"
  rm -f "$floor" "$driver"
done
