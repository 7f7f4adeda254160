#!/usr/bin/env bash
# Runs every fuzz target for a while over a copy of its seed corpus.
#   scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DJUXTRA_FUZZ=ON -DJUXTRA_HOST=OFF -DJUXTRA_TESTS=OFF -DJUXTRA_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$(nproc)"
for exe in build/fuzz/engine/*/fuzz_*; do
  target=${exe##*/fuzz_}
  work=build/fuzz/corpus-$target
  mkdir -p "$work"
  cp -n engine/*/fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true
  # A dictionary beside the target's sources (TARGET.dict) steers it to its input's syntax.
  dict=$(ls engine/*/fuzz/"$target".dict 2>/dev/null | head -n 1)
  echo "== fuzz_$target for $seconds s"
  "$exe" -max_total_time="$seconds" ${dict:+-dict="$dict"} "$work"
done
