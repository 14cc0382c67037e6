#!/usr/bin/env bash
# The run command: installs what is missing, builds, starts the test lobby on
# 127.0.0.1 and the client in a working directory of its own (run/), which holds its
# "vexo.ini". Log in with Login as..., account "demo", password "demo".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

mkdir -p run
lobby=build/tests/lobby/vexo-lobby
lobby_pid=
if [ -x "$lobby" ]; then
  "$lobby" --demo --port 17171 &
  lobby_pid=$!
  trap 'kill "$lobby_pid" 2>/dev/null || true' EXIT
fi
cd run
../build/src/vexo
