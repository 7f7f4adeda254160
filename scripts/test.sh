#!/usr/bin/env bash
# Sets up, builds and runs every test suite: native unit tests (CTest),
# fuzz-target replays, view unit tests (Vitest), browser end-to-end tests
# (Chromium) and desktop end-to-end tests (the real window under Xvfb).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-$(nproc)}

bash scripts/setup.sh || exit 1
bash scripts/build.sh || exit 1

passed=0
failed=0
failures=()
suite() {
  local name=$1
  shift
  echo
  echo "== $name"
  local start=$SECONDS
  if "$@"; then
    passed=$((passed + 1))
    echo "-- $name: ok ($((SECONDS - start)) s)"
  else
    failed=$((failed + 1))
    failures+=("$name")
    echo "-- $name: FAILED ($((SECONDS - start)) s)"
  fi
}

native_tests() {
  xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" dbus-run-session -- \
    ctest --test-dir build/release --output-on-failure -j"$jobs" -LE desktop
}

fuzz_replay() {
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DJUXTRA_FUZZ=ON -DJUXTRA_HOST=OFF -DJUXTRA_TESTS=OFF -DJUXTRA_BENCH=OFF >/dev/null || return 1
  cmake --build build/fuzz -j"$jobs" || return 1
  local ok=0 any=0
  for exe in build/fuzz/engine/*/fuzz_* build/fuzz/host/fuzz/fuzz_*; do
    [ -x "$exe" ] || continue
    any=1
    local target=${exe##*/fuzz_}
    local corpus
    corpus=$(ls -d engine/*/fuzz/corpus/"$target" host/fuzz/corpus/"$target" 2>/dev/null | head -n 1)
    if [ -z "$corpus" ] || [ -z "$(ls -A "$corpus")" ]; then
      echo "fuzz_$target: no seed corpus"
      ok=1
      continue
    fi
    echo "fuzz_$target: replaying $(ls "$corpus" | wc -l) seeds from $corpus"
    if ! "$exe" "$corpus"/* >build/fuzz/"$target".log 2>&1; then
      tail -n 40 build/fuzz/"$target".log
      ok=1
    fi
  done
  [ $any -eq 1 ] || { echo "no fuzz targets built"; return 1; }
  return $ok
}

suite "native unit tests (ctest)" native_tests
suite "fuzz targets" fuzz_replay
suite "view unit tests (vitest)" npm run --silent test:unit
suite "browser end-to-end (chromium)" npm run --silent test:browser
suite "desktop end-to-end (webkitgtk)" bash tests/desktop/run.sh "$root/build/release/host/juxtra"

echo
[ $failed -eq 0 ] || echo "failed suites: ${failures[*]}"
echo "suites: $passed passed, $failed failed"
[ $failed -eq 0 ]
