#!/usr/bin/env bash
# Sets up, builds and opens Juxtra.
#   scripts/run.sh            the desktop window
#   scripts/run.sh --browser  the browser build at http://localhost:4173/
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

if [ "${1:-}" = "--browser" ]; then
  echo "Juxtra (browser build): http://localhost:4173/"
  exec npm run preview
fi

exe=build/release/host/juxtra
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: opening the window on a virtual display (Xvfb)." >&2
  exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" dbus-run-session -- "$exe"
fi
exec "$exe"
