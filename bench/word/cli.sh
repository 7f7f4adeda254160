#!/usr/bin/env bash
# `juxtra-engine word` against `git diff --no-index --word-diff=porcelain` on
# the same tokens (written one per line for git), whole processes.
# Usage: bench/word/cli.sh BUILD_DIR
# BEFORE=OTHER_BUILD_DIR also runs that build's command beside it (before/after).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
engine=${1:?build folder}/engine/cli/juxtra-engine
before=${BEFORE:+$BEFORE/engine/cli/juxtra-engine}
out=$root/bench/results/word
cd "$root"
source bench/table/measure.sh
[ -f "$out/input-2m.json" ] || node bench/word/generate.mjs "$out" > /dev/null
for size in 200k 2m; do
  [ -f "$out/a-$size.txt" ] || node -e '
    const fs = require("fs");
    const { a, b } = JSON.parse(fs.readFileSync(process.argv[1], "utf8"));
    fs.writeFileSync(process.argv[2], a.join("\n") + "\n");
    fs.writeFileSync(process.argv[3], b.join("\n") + "\n");' \
    "$out/input-$size.json" "$out/a-$size.txt" "$out/b-$size.txt"
done

printf '| contender | wall s | CPU s | peak RSS MB | load |\n|---|---|---|---|---|\n'
for size in 200k 2m; do
  [ -z "$before" ] || measure "$size tokens: before: juxtra-engine word < request.json" "$before word < $out/input-$size.json"
  measure "$size tokens: juxtra-engine word < request.json" "$engine word < $out/input-$size.json"
  # git exits 1 when the files differ.
  measure "$size tokens: git diff --no-index --word-diff=porcelain" \
    "git diff --no-index --word-diff=porcelain $out/a-$size.txt $out/b-$size.txt; test \$? -le 1"
  [ -z "$before" ] || echo "split before, $size tokens: $("$before" word --timing < "$out/input-$size.json" 2>&1 > /dev/null | tr '\n' ';')"
  echo "split, $size tokens: $("$engine" word --timing < "$out/input-$size.json" 2>&1 > /dev/null | tr '\n' ';')"
done
