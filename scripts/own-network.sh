#!/usr/bin/env bash
# Runs a command in a network of its own, where only the loopback device is up:
#   scripts/own-display.sh scripts/own-network.sh build/tests/vexo_gui_tests
# (the display outside: a client reaches it through its socket file, which every
# network sees)
# A fixed port there (the lobby's default, 17171) is free whatever else runs on the
# machine, the test lobby started by hand or another test program among them. Making
# one needs root, as CI runs; elsewhere the command runs in the machine's network.
set -euo pipefail
if [ "$(id -u)" = 0 ] && unshare --net true 2>/dev/null; then
  exec unshare --net -- sh -c 'ip link set lo up && exec "$@"' sh "$@"
fi
echo "own-network.sh: not root or no network namespaces here; the machine's network is used" >&2
exec "$@"
