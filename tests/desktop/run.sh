#!/bin/sh
# End-to-end tests of the desktop host under Xvfb with a private session bus.
# Usage: tests/desktop/run.sh <path to the built juxtra executable> [front-end folder compiled into it]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
exe=$(realpath "${1:?usage: run.sh <juxtra executable> [front-end folder]}")
view=${2:-}
if [ -z "$view" ]; then
  if [ -f "$repo/build/view/index.html" ]; then view="$repo/build/view"; else view="$here/fixture-view"; fi
fi
export JUXTRA_EXE="$exe" JUXTRA_VIEW_ROOT=$(realpath "$view")
exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" \
  dbus-run-session -- /usr/bin/python3 "$here/test_desktop.py" -v
