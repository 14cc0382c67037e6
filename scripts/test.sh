#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test. The GUI
# tests run under virtual X displays, once in the plain build and once in a build
# under AddressSanitizer + UndefinedBehaviorSanitizer, which also holds the unit tests
# and fuzz targets run under both sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# The steps run side by side, each into a log that is shown once it ends (in this
# order), so that their output does not interleave. Building and fuzzing keep every
# core busy, while the GUI suites mostly wait for their windows, so the machine is
# shared well.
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
  [ "$status" = 0 ] || { echo "== $1 failed"; failed=1; }
}

export NO_AT_BRIDGE=1
export GDK_BACKEND=x11
plain_tests() {
  cd build
  ctest --output-on-failure --timeout 1200 -j "$(nproc)"
}

echo "== building build/ and build-asan-gui/ (the pure cores' part first, then fuzzing there)"
start build scripts/build.sh
start cores scripts/asan-gui.sh cores
finish cores
if [ "$failed" = 0 ]; then
  # The unit tests under AddressSanitizer + UndefinedBehaviorSanitizer, and every fuzz
  # target for a short, fixed number of runs on its corpus, while the rest builds.
  start fuzz env VEXO_FUZZ_BUILD=build-asan-gui scripts/fuzz.sh
  start build-asan-gui scripts/asan-gui.sh build
  finish build-asan-gui
fi
finish build
if [ "$failed" != 0 ]; then
  [ -z "${pids[fuzz]:-}" ] || finish fuzz
  exit 1
fi

echo "== unit, GUI and test lobby tests in build/ and build-asan-gui/"
start tests plain_tests
# The window code, the GUI tests and the test lobby under both sanitizers.
start asan-gui scripts/asan-gui.sh run
finish tests
finish asan-gui
finish fuzz
exit "$failed"
