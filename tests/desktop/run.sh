#!/bin/sh
# End-to-end tests of the desktop host under Xvfb with a private session bus.
# Usage: tests/desktop/run.sh <juxtra executable> [unittest arguments, e.g. -k save_file]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
export JUXTRA_EXE="$(realpath "${1:?usage: run.sh <juxtra executable> [unittest arguments]}")"
shift
exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" \
  dbus-run-session -- /usr/bin/python3 "$here/test_desktop.py" -v "$@"
