#!/usr/bin/env bash
# The pixel engine through the worker's wrapper against pixelmatch on the same
# raw buffers, each contender in a process of its own (1 warm-up + RUNS timed
# runs inside it; peak RSS of the whole process), then the PNG files: odiff
# writing its difference PNG against `juxtra-engine pixel --out`.
# Usage: bench/pixel/wrapper.sh BUILD_DIR [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
engine=${1:?build folder}/engine/cli/juxtra-engine
runs=${2:-5}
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

printf '| contender (raw RGBA in memory) | median ms in process | peak RSS MB | load |\n|---|---|---|---|\n'
for c in pixelmatch pixelmatch-aa wasm wrapper wrapper-aa wrapper-rerun; do
  load=$(cut -d' ' -f1 /proc/loadavg)
  log=$(mktemp)
  /usr/bin/time -f '%M' -o "$log" node bench/pixel/contender.mjs "$c" "$out" "$runs" > "$log.json"
  printf '| %s | %s | %s | %s |\n' "$c" \
    "$(node -e 'console.log(JSON.parse(require("fs").readFileSync(process.argv[1])).medianMs)' "$log.json")" \
    "$(($(tail -1 "$log") / 1024))" "$load"
  rm -f "$log" "$log.json"
done
echo
printf '| contender (PNG files, whole process) | wall s | CPU s | peak RSS MB | load |\n|---|---|---|---|---|\n'
odiff=bench/node_modules/@odiff/linux-x64/odiff
measure "odiff --antialiasing, writing its PNG" "$odiff --antialiasing $out/original.png $out/modified.png $out/odiff-diff.png; true"
measure "juxtra-engine pixel --out" "$engine pixel $out/original.png $out/modified.png --out $out/ours-diff.png"
