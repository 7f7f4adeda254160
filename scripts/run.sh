#!/usr/bin/env bash
# Sets up, builds and opens Juxtra.
#   scripts/run.sh            the desktop window, with juxtra-server on 127.0.0.1:8787 for share links
#   scripts/run.sh --browser  the browser build and its API from juxtra-server at http://localhost:4173/
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

server=build/release/server/juxtra-server

if [ "${1:-}" = "--browser" ]; then
  echo "Juxtra (browser build): http://localhost:4173/"
  exec "$server" --listen 127.0.0.1:4173 --site build/view
fi

# Share links and shared comments go to our own server on loopback; one already running is kept.
server_pid=
if ! (exec 3<>/dev/tcp/127.0.0.1/8787) 2>/dev/null; then
  "$server" --listen 127.0.0.1:8787 --site build/view &
  server_pid=$!
fi
stop_server() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true; }
trap stop_server EXIT

exe=build/release/host/juxtra
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: opening the window on a virtual display (Xvfb)." >&2
  xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" dbus-run-session -- "$exe"
else
  "$exe"
fi
