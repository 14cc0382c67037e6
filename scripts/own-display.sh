#!/usr/bin/env bash
# Runs a command under a virtual X display of its own and exits with its status:
#   scripts/own-display.sh build/tests/vexo_gui_tests --gtest_filter=...
# Xvfb picks a free display number itself and tells it (-displayfd), so any number of
# these may start at the same moment; two `xvfb-run -a` started together can pick the
# same number, and then one of them fails.
set -euo pipefail
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$dir"' EXIT
# The number is written once the server takes connections.
for _ in $(seq 600); do
  grep -q . "$dir/display" && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
grep -q . "$dir/display" || { echo "Xvfb gave no display number in 30 s" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$dir/display")" "$@"
