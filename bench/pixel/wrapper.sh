#!/usr/bin/env bash
# The pixel engine through the worker's wrapper against pixelmatch on the same
# raw buffers, each contender in a process of its own (a first call, then RUNS
# timed runs inside it; peak RSS of the whole process), then the PNG files:
# odiff writing its difference PNG against `juxtra-engine pixel --out`.
# With BEFORE (a folder holding image/pixel-engine.js and wasm/pixel-engine.js
# of an earlier build), its wrapper contenders run interleaved with ours.
# Usage: bench/pixel/wrapper.sh BUILD_DIR [RUNS] [BEFORE]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
engine=${1:?build folder}/engine/cli/juxtra-engine
runs=${2:-5}
before=${3:-}
out=$root/bench/results/pixel
cd "$root"
source bench/table/measure.sh
mkdir -p "$out"
node bench/pixel/make-inputs.mjs "$out" > /dev/null
rm -rf "$out/app"
npx tsc --ignoreConfig app/image/pixel-engine.ts --outDir "$out/app/image" --module es2022 \
  --target es2022 --moduleResolution bundler --skipLibCheck
mkdir -p "$out/app/wasm"
cp app/wasm/pixel-engine.js "$out/app/wasm/"

field() { node -e 'const r = JSON.parse(require("fs").readFileSync(process.argv[1])); console.log(r[process.argv[2]])' "$@"; }

contender() {
  local label=$1 name=$2 wrapper=${3:-} load log
  load=$(cut -d' ' -f1 /proc/loadavg)
  log=$(mktemp)
  JX_WRAPPER_DIR=$wrapper /usr/bin/time -f '%M' -o "$log" \
    node bench/pixel/contender.mjs "$name" "$out" "$runs" > "$log.json"
  printf '| %s | %s | %s | %s | %s | %s |\n' "$label" "$(field "$log.json" medianMs)" \
    "$(field "$log.json" cpuMs)" "$(field "$log.json" firstMs)" \
    "$(($(tail -1 "$log") / 1024))" "$load"
  if [ "$name" = wrapper-split ]; then
    node -e 'const r = JSON.parse(require("fs").readFileSync(process.argv[1]));
      console.log("steps, median ms: " + JSON.stringify(r.stepsMs));
      console.log("steps, first call ms: " + JSON.stringify(r.firstStepsMs));' "$log.json" >&2
  fi
  rm -f "$log" "$log.json"
}

printf '| contender (raw RGBA in memory) | median ms (re-runs) | CPU ms | first call ms | peak RSS MB | load |\n'
printf '|---|---|---|---|---|---|\n'
for c in pixelmatch wrapper wrapper-rerun pixelmatch-aa wrapper-aa wasm wrapper-new-array \
  wrapper-split; do
  contender "$c" "$c" ""
  if [ -n "$before" ] && [[ $c == wrapper* && $c != wrapper-split ]]; then
    contender "before: $c" "$c" "$before"
  fi
done
echo
# Cold: the first call of a fresh process (fresh memory, code at its first
# tier), COLD processes per contender taken in turns; medians.
cold=${COLD:-3}
printf '| contender, first call in a fresh process | median wall ms | median CPU ms | loads |\n'
printf '|---|---|---|---|\n'
declare -A walls cpus loads
names=(pixelmatch wrapper)
[ -n "$before" ] && names+=("before: wrapper")
for ((i = 0; i < cold; i++)); do
  for label in "${names[@]}"; do
    wrapper=""
    [[ $label == before:* ]] && wrapper=$before
    loads[$label]+="$(cut -d' ' -f1 /proc/loadavg) "
    json=$(JX_WRAPPER_DIR=$wrapper node bench/pixel/contender.mjs "${label#before: }" "$out" 0)
    walls[$label]+="$(node -e 'console.log(JSON.parse(process.argv[1]).firstMs)' "$json") "
    cpus[$label]+="$(node -e 'console.log(JSON.parse(process.argv[1]).firstCpuMs)' "$json") "
  done
done
for label in "${names[@]}"; do
  printf '| %s | %s | %s | %s |\n' "$label" "$(printf '%s\n' ${walls[$label]} | median)" \
    "$(printf '%s\n' ${cpus[$label]} | median)" "${loads[$label]% }"
done
echo
# The engine's first run with and without the wrapper's warm-up, in turns.
printf '| engine in a fresh process | warm-up ms | copy in ms | first run ms | second run ms | load |\n'
printf '|---|---|---|---|---|---|\n'
for ((i = 0; i < cold; i++)); do
  for mode in cold warm; do
    load=$(cut -d' ' -f1 /proc/loadavg)
    node bench/pixel/first-call.mjs "$out" "$mode" | node -e '
      const r = JSON.parse(require("fs").readFileSync(0));
      console.log(`| ${r.mode} | ${r.warmUpMs} | ${r.copyInMs} | ${r.firstMs} | ${r.secondMs} | ${process.argv[1]} |`);' "$load"
  done
done
echo
printf '| contender (PNG files, whole process) | wall s | CPU s | peak RSS MB | load |\n|---|---|---|---|---|\n'
odiff=bench/node_modules/@odiff/linux-x64/odiff
measure "odiff --antialiasing, writing its PNG" "$odiff --antialiasing $out/original.png $out/modified.png $out/odiff-diff.png; true"
measure "juxtra-engine pixel --out" "$engine pixel $out/original.png $out/modified.png --out $out/ours-diff.png"
