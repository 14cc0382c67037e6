#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test. The GUI
# tests run under virtual X displays, once in the plain build and once in a build
# under AddressSanitizer + UndefinedBehaviorSanitizer, which also holds the unit tests
# and fuzz targets run under both sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
# Under ctest a row that cannot run here fails rather than skips, and some need root.
if [ "$(id -u)" != 0 ]; then
  echo "test.sh: needs root (rows that give files to another user, mount small disks, make append-only folders); as anyone else run the test programs themselves, which skip those rows and say why" >&2
  exit 1
fi
scripts/install-deps.sh

# The two builds run side by side, build/ at a lower priority: the sanitized side is the
# longer chain, as its GUI suite takes longest. Each build alone leaves cores idle where
# it waits for its last, largest files and links; together they keep every core busy.
# The tests overlap the builds: the sanitized unit tests and fuzz targets start once the
# pure cores are built, the sanitized GUI suite once its build is done (its windows
# mostly wait), and build/'s own suite last, when little else runs, as its watchdog on
# the window's answers wants. Each step writes a log that is shown once it ends, in a
# fixed order, so that their output does not interleave.
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
declare -A pids
start() {
  local name=$1
  shift
  "$@" >"$logs/$name.log" 2>&1 &
  pids[$name]=$!
}
failed=0
finish() {
  local status=0
  wait "${pids[$1]}" || status=$?
  cat "$logs/$1.log"
  echo "== $1 ended $SECONDS s after the start"
  [ "$status" = 0 ] || { echo "== $1 failed"; failed=1; }
}
# Runs a step in the foreground, its output kept back like the others'.
step() {
  start "$@"
  finish "$1"
}

export NO_AT_BRIDGE=1
export GDK_BACKEND=x11

plain_tests() {
  echo "== unit, GUI and test lobby tests in build/"
  cd build
  # Each process gets a ceiling on its data (its heap and private mappings), so that a
  # regression that allocates without end fails its test instead of taking the machine
  # down. A GUI shard needs under 512 MiB today, the unit tests a tenth of that. A ceiling
  # set lower already stays.
  local ceiling=$((4 * 1024 * 1024)) # KiB
  local now
  now=$(ulimit -d)
  if [ "$now" = unlimited ] || [ "$now" -gt "$ceiling" ]; then
    ulimit -d "$ceiling"
  fi
  ctest --output-on-failure --timeout 1200 -j "$(nproc)"
}

echo "== build-asan-gui/ and build/ side by side; their tests and fuzzing as each is ready"
start build nice -n 5 scripts/build.sh
step asan-cores scripts/asan-gui.sh cores
if [ "$failed" = 0 ]; then
  # The unit tests under AddressSanitizer + UndefinedBehaviorSanitizer and every fuzz
  # target for a short, fixed number of runs on its corpus; at a lower priority, as
  # nothing waits for them.
  start fuzz env VEXO_FUZZ_BUILD=build-asan-gui nice -n 10 scripts/fuzz.sh
  step asan-build scripts/asan-gui.sh build
fi
if [ "$failed" = 0 ]; then
  # The window code, the GUI tests and the test lobby under both sanitizers.
  start asan-gui scripts/asan-gui.sh run
fi
before=$failed
finish build
[ "$failed" != "$before" ] || step tests plain_tests
for name in asan-gui fuzz; do
  [ -z "${pids[$name]:-}" ] || finish "$name"
done
exit "$failed"
