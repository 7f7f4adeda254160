#!/usr/bin/env bash
# Document engine benchmark: two generated 200-page documents (about 100,000
# words each, 1 % of the words changed, one page inserted), compared by the
# engine natively and in WebAssembly, and by the peer: pdftotext on the two
# PDFs, then git diff --word-diff on the two texts.
# Usage: bench/document/engine/run.sh [BUILD_DIR]   (default /tmp/document-bench-build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-/tmp/document-bench-build}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DJUXTRA_HOST=OFF >/dev/null
cmake --build "$build" -j2 --target document_bench >/dev/null
flock /tmp/wasm.lock bash "$root/engine/wasm/build.sh" document

"$build/engine/document/document_bench" --write "$data"
echo "== native"
"$build/engine/document/document_bench" --benchmark_repetitions=7 \
  --benchmark_report_aggregates_only=true --benchmark_filter=BM_Compare
echo "== WebAssembly (Node $(node --version))"
node "$root/bench/document/engine/wasm-bench.mjs" "$data/request.json" 7

echo "== peer: pdftotext + git diff --word-diff"
node "$root/bench/document/engine/make-peer-pdfs.mjs" "$data"
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ms() { local s e; s=$(date +%s%N); "$@" >/dev/null 2>&1 || true; e=$(date +%s%N); echo $(((e - s) / 1000000)); }
extract() { pdftotext -layout "$data/original.pdf" "$data/a.txt" && pdftotext -layout "$data/modified.pdf" "$data/b.txt"; }
diffing() { git diff --no-index --word-diff=porcelain "$data/a.txt" "$data/b.txt"; }
extract
echo "pdftotext (both files): $(for i in 1 2 3 4 5; do ms extract; done | median) ms median of 5"
echo "git diff --word-diff:   $(for i in 1 2 3 4 5; do ms diffing; done | median) ms median of 5"
echo "changed words seen by git: $(diffing | grep -c '^-' || true) removed lines, $(diffing | grep -c '^+' || true) added"
