#!/usr/bin/env bash
# Runs the text tool benchmark; see run.mjs. Needs the built view (npm run build).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec node bench/text/run.mjs "$@"
