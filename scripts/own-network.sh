#!/usr/bin/env bash
# Runs a command in a network of its own, where only the loopback device is up:
#   scripts/own-display.sh scripts/own-network.sh build/tests/vexo_gui_tests
# (the display outside: a client reaches it through its socket file, which every
# network sees)
# A fixed port there (the lobby's default, 17171) is free whatever else runs on the
# machine, the test lobby started by hand or another test program among them. Root makes
# one directly, as CI runs. Anyone else makes it in a user namespace of their own, where
# they are root long enough to bring loopback up; a second one inside it gives them
# their own user and group back, so that the command runs as them, without privileges,
# and files keep the owners they have outside. Where neither works the command runs in
# the machine's network.
set -euo pipefail
if [ "$(id -u)" = 0 ]; then
  if unshare --net true 2>/dev/null; then
    exec unshare --net -- sh -c 'ip link set lo up && exec "$@"' sh "$@"
  fi
elif unshare --user --map-root-user --net true 2>/dev/null; then
  exec unshare --user --map-root-user --net -- sh -c \
    'ip link set lo up && user=$1 group=$2 && shift 2 &&
     exec unshare --user --map-user="$user" --map-group="$group" -- "$@"' \
    sh "$(id -u)" "$(id -g)" "$@"
fi
echo "own-network.sh: no network namespaces here; the machine's network is used" >&2
exec "$@"
