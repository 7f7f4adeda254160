#!/usr/bin/env bash
# Builds the WebAssembly engines, the view and the native programs.
# Output: build/view (static site), build/release (host, engines, tests).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}

echo "== engines (WebAssembly)"
bash engine/wasm/build.sh

echo "== view"
npm run build --silent

echo "== native"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DJUXTRA_VIEW_DIR="$PWD/build/view" >/dev/null
cmake --build build/release -j"$jobs"
