#!/bin/sh
# Start-up benchmark of the desktop host under Xvfb. Usage: bench/host/run.sh <juxtra executable> [runs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" \
  dbus-run-session -- /usr/bin/python3 "$here/startup.py" "$@"
