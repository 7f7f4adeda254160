#!/usr/bin/env bash
# Where the drivers' time goes, build against build: `juxtra-engine word` and
# `juxtra-engine table` with --timing on the benchmark inputs, one fresh
# process per run, the builds taken in turns. Prints, per input and build,
# the median wall ms of read, compare and write, and the median with the
# range of (read + write) / compare over the runs.
# Usage: bench/cli-split.sh BUILD_DIR [OTHER_BUILD_DIR ...]   (RUNS=15 by default)
# Needs the inputs of bench/word/cli.sh and bench/table/cli.sh (made there).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-15}
word=$root/bench/results/word
table=$root/bench/results/table
[ $# -ge 1 ] || { echo "usage: bench/cli-split.sh BUILD_DIR [OTHER_BUILD_DIR ...]" >&2; exit 2; }
builds=("$@")

inputs=()
for size in 200k 2m; do
  [ -f "$word/input-$size.json" ] && inputs+=("word $size: word --timing < $word/input-$size.json")
done
for rows in 50000 200000; do
  [ -f "$table/table-$rows.json" ] &&
    inputs+=("table $rows, request JSON: table --timing < $table/table-$rows.json")
  [ -f "$table/a-$rows.csv" ] &&
    inputs+=("table $rows, CSV files: table --timing $table/a-$rows.csv $table/b-$rows.csv")
done
[ ${#inputs[@]} -gt 0 ] || { echo "no inputs: run bench/word/cli.sh and bench/table/cli.sh first" >&2; exit 1; }

printf '| input | build | read | compare | write | (read + write) / compare | load |\n'
printf '|---|---|---|---|---|---|---|\n'
for entry in "${inputs[@]}"; do
  label=${entry%%: *}
  args=${entry#*: }
  logs=()
  for b in "${builds[@]}"; do logs+=("$(mktemp)"); done
  load=$(cut -d' ' -f1 /proc/loadavg)
  for ((i = 0; i < runs; i++)); do
    for k in "${!builds[@]}"; do
      bash -c "exec ${builds[$k]}/engine/cli/juxtra-engine $args" 2>&1 > /dev/null |
        awk '/^read:/ {r = $2} /^compare:/ {c = $2} /^write:/ {w = $2}
             END {printf "%s %s %s %.3f\n", r, c, w, (r + w) / c}' >> "${logs[$k]}"
    done
  done
  for k in "${!builds[@]}"; do
    awk -v label="$label" -v build="${builds[$k]}" -v load="$load" '
      function median(v, n,   i, j, t) {
        for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return v[int((n + 1) / 2)]
      }
      { r[NR] = $1; c[NR] = $2; w[NR] = $3; q[NR] = $4; if (NR == 1 || $4 < lo) lo = $4; if (NR == 1 || $4 > hi) hi = $4 }
      END {
        printf "| %s | %s | %.1f | %.1f | %.1f | %.2f (%.2f–%.2f) | %s |\n", label, build,
          median(r, NR), median(c, NR), median(w, NR), median(q, NR), lo, hi, load
      }' "${logs[$k]}"
    rm -f "${logs[$k]}"
  done
done
