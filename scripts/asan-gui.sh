#!/usr/bin/env bash
# Builds the whole project (window code, GUI tests, test lobby) with clang under
# AddressSanitizer + UndefinedBehaviorSanitizer into build-asan-gui/, with the unit tests
# and the fuzz targets, then runs the GUI suite and the test lobby's tests there, each
# GUI shard under a virtual X display of its own. Any report fails the run.
#   scripts/asan-gui.sh          build, then run the tests
#   scripts/asan-gui.sh cores    build only the pure cores' unit tests and fuzz targets
#   scripts/asan-gui.sh build    build only
#   scripts/asan-gui.sh run      run the tests of an earlier build
# The unit tests and fuzz targets built here are run by
# `VEXO_FUZZ_BUILD=build-asan-gui scripts/fuzz.sh` (the test command does both).
set -euo pipefail
cd "$(dirname "$0")/.."
# A new build tree uses Ninja, which starts a program's files before the libraries it
# links are done; a tree that exists keeps the generator it was made with.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
step=${1:-all}

if [ "$step" != run ]; then
  sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  # Every target here compiles its files in batches (CMAKE_UNITY_BUILD), the program's own
  # too: with the toolkit's headers precompiled this build cannot tell whether a file
  # includes what it uses anyway (build/ does), and batches take a quarter off its time.
  CC=clang CXX=clang++ cmake -S . -B build-asan-gui -DCMAKE_BUILD_TYPE=Debug \
    -DVEXO_BUILD_BENCH=OFF -DVEXO_BUILD_FUZZ=ON -DCMAKE_UNITY_BUILD=ON \
    -DCMAKE_CXX_FLAGS="$sanitize -O1" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
  if [ "$step" = cores ]; then
    cmake --build build-asan-gui -j "$(nproc)" --target vexo_unit_tests vexo_fuzz_targets
    exit 0
  fi
  cmake --build build-asan-gui -j "$(nproc)"
fi

if [ "$step" != build ]; then
  # Leak detection stays off here: GTK, GLib, fontconfig and the toolkit keep caches for
  # the program's life that are never freed, and their reports would bury a leak of
  # ours. The pure cores' leaks are checked by scripts/fuzz.sh, which leaves it on.
  # A process that holds more than 4 GiB ends with a report, so that a regression that
  # allocates without end fails instead of taking the machine down: a GUI shard holds
  # about 1 GiB here today. (The sanitizer maps terabytes it never touches, so a limit
  # on the address space or on the data would stop every process at its start.)
  export ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:abort_on_error=1:hard_rss_limit_mb=4096
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export NO_AT_BRIDGE=1
  export GDK_BACKEND=x11
  cd build-asan-gui
  echo "== GUI and test lobby tests under ASan + UBSan"
  ctest --output-on-failure --timeout 1200 -j "$(nproc)" -R '^(gui\.[0-9]+|lobby)$'
fi
