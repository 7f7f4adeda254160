#!/usr/bin/env bash
# Formatting and static checks: clang-format and clang-tidy for C++,
# prettier, eslint and svelte-check for the view.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror -style=file
npm run --silent lint
npm run --silent check
if [ -f build/release/compile_commands.json ]; then
  git ls-files 'host/*.cpp' 'server/*.cpp' 'engine/*.cpp' | grep -v '/wasm/' |
    xargs clang-tidy -p build/release --quiet
fi
