#!/usr/bin/env bash
# Runs the word diff benchmark; see run.mjs. Results in bench/results/word/.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec node bench/word/run.mjs "$@"
