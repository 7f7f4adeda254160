#!/usr/bin/env bash
# Builds the engines to WebAssembly with Debian's emscripten.
# Usage: engine/wasm/build.sh [text|sheet|image|document ...]   (default: all)
# Each engine folder contributes its library sources (engine/<name>/*.cpp)
# and its binding layer (engine/<name>/wasm/*.cpp); the output is one
# single-file ES module per engine in app/wasm/, loadable in a module worker
# and in Node.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/app/wasm"
mkdir -p "$out"

# Debian's emscripten optimiser needs Debian's Node modules (acorn).
if [ -z "${NODE_PATH:-}" ]; then
  acorn=$(dpkg -L node-acorn 2>/dev/null | grep -m1 -E '/(node_modules|nodejs)/acorn$' || true)
  [ -n "$acorn" ] && export NODE_PATH=$(dirname "$acorn")
fi
# Debian's configuration freezes the cache: use its prebuilt system libraries.
export EM_CACHE="${EM_CACHE:-/usr/share/emscripten/cache}"

declare -A export_name=([text]=createWordEngine [sheet]=createTableEngine [image]=createPixelEngine)
export_name[document]=createDocumentEngine
declare -A file_name=([text]=word-engine [sheet]=table-engine [image]=pixel-engine)
file_name[document]=document-engine
# The table engine starts with room for a 50,000-row comparison: growing the
# memory step by step costs more than the untouched pages of a larger start.
declare -A initial_memory=([text]=33554432 [sheet]=268435456 [image]=33554432)
# The document engine reuses the word diff's sources and catches C++ exceptions.
initial_memory[document]=67108864
declare -A uses=([document]=text)
declare -A extra_flags=([document]=-fwasm-exceptions)

engines=("$@")
[ ${#engines[@]} -eq 0 ] && engines=(text sheet image document)

for e in "${engines[@]}"; do
  dir="$root/engine/$e"
  mapfile -t srcs < <(ls "$dir"/*.cpp "$dir"/wasm/*.cpp 2>/dev/null || true)
  used="${uses[$e]:+$root/engine/${uses[$e]}}"
  [ -n "$used" ] && srcs+=("$used"/*.cpp)
  if [ ${#srcs[@]} -eq 0 ]; then
    echo "wasm: no sources for $e, skipped" >&2
    continue
  fi
  target="$out/${file_name[$e]}.js"
  # An engine may ship typings for its module.
  if [ -f "$dir/wasm/${file_name[$e]}.d.ts" ]; then
    cp "$dir/wasm/${file_name[$e]}.d.ts" "$out/"
  fi
  # Rebuild only when a source or header is newer than the output.
  if [ -f "$target" ] && [ -z "$(find "$dir" $used "$0" -newer "$target" -name '*.[ch]*' -print -quit)" ]; then
    continue
  fi
  echo "wasm: building $e -> app/wasm/${file_name[$e]}.js"
  em++ -std=c++20 -O3 -msimd128 ${extra_flags[$e]:-} -I"$dir" -I"$root/engine" "${srcs[@]}" -o "$target" \
    -lembind -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME="${export_name[$e]}" \
    -sENVIRONMENT=web,worker -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 \
    -sDYNAMIC_EXECUTION=0 -sINITIAL_MEMORY=${initial_memory[$e]} -sMAXIMUM_MEMORY=4294967296
  # Generated code is not type-checked (typings come from the .d.ts above).
  sed -i '1i // @ts-nocheck' "$target"
done
