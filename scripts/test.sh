#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test. The GUI
# tests run under virtual X displays, once in the plain build and once in a build
# under AddressSanitizer + UndefinedBehaviorSanitizer, which also holds the unit tests
# and fuzz targets run under both sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# Two chains run side by side, the plain build and its tests, and the sanitized build
# and its tests, each into a log that is shown once it ends (in this order), so that
# their output does not interleave. Each chain starts its tests as soon as its own build
# is done; the GUI suites mostly wait for their windows while the other chain builds.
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

plain() {
  scripts/build.sh
  echo "== unit, GUI and test lobby tests in build/"
  cd build
  ctest --output-on-failure --timeout 1200 -j "$(nproc)"
}

sanitized() {
  scripts/asan-gui.sh cores
  # The unit tests under AddressSanitizer + UndefinedBehaviorSanitizer and every fuzz
  # target for a short, fixed number of runs on its corpus, while the rest builds; at a
  # lower priority, as nothing waits for them.
  VEXO_FUZZ_BUILD=build-asan-gui nice -n 10 scripts/fuzz.sh >"$logs/fuzz.log" 2>&1 &
  local fuzz=$! status=0
  # The window code, the GUI tests and the test lobby under both sanitizers.
  scripts/asan-gui.sh || status=$?
  wait "$fuzz" || { status=1; echo "== fuzz failed"; }
  cat "$logs/fuzz.log"
  return "$status"
}

echo "== build/ and its tests, side by side with build-asan-gui/, its tests and fuzzing"
start plain plain
start sanitized sanitized
finish plain
finish sanitized
exit "$failed"
