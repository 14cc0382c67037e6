#!/usr/bin/env bash
# Builds the pure cores with clang under AddressSanitizer + UndefinedBehaviorSanitizer
# into build-asan/, runs the unit tests there, then every fuzz target on its corpus.
#   scripts/fuzz.sh            a short, fixed number of runs per target (the test command)
#   scripts/fuzz.sh 2000000    that many runs per target
#   scripts/fuzz.sh time 600   each target for that many seconds
# With VEXO_FUZZ_BUILD=dir it builds nothing and runs the unit tests and fuzz targets
# already built in dir (scripts/asan-gui.sh builds them into build-asan-gui/).
# The unit tests and the targets run side by side, up to half the cores at once; each
# one's output is shown when it ends, in a fixed order, and any failure fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
# A new build tree uses Ninja, which starts a program's files before the libraries it
# links are done; a tree that exists keeps the generator it was made with.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}

runs_flag="-runs=${1:-20000}"
if [ "${1:-}" = "time" ]; then
  runs_flag="-max_total_time=${2:-300}"
fi

build=${VEXO_FUZZ_BUILD:-}
if [ -z "$build" ]; then
  build=build-asan
  sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug \
    -DVEXO_CORE_ONLY=ON -DVEXO_BUILD_FUZZ=ON -DVEXO_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$sanitize -O1" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
  cmake --build "$build" -j "$(nproc)"
fi

# A ceiling on memory, so that a regression that allocates without end fails instead of
# taking the machine down: the unit tests hold about 160 MiB here today, and the fuzz
# targets, whose ceiling is libFuzzer's own (-rss_limit_mb, below), under 500 MiB after
# the short run.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:hard_rss_limit_mb=4096
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

unit_tests() {
  echo "== unit tests under ASan + UBSan"
  "$build/tests/vexo_unit_tests" --gtest_brief=1
}

fuzz() {
  local target=$1 name
  name=$(basename "$target")
  mkdir -p "$work/$name"
  cp -r "fuzz/corpus/$name/." "$work/$name/" 2>/dev/null || true
  echo "== $name $runs_flag"
  "$target" "$runs_flag" -dict=fuzz/dictionary.txt -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1 \
    "$work/$name" 2>"$work/$name.log" || { tail -60 "$work/$name.log"; return 1; }
  grep -E "stat::number_of_executed_units|Done" "$work/$name.log" | tail -2
}

steps=(unit_tests)
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] && steps+=("fuzz $target")
done

# Half the cores: the test command builds beside this.
most=$(($(nproc) / 2))
[ "$most" -ge 1 ] || most=1
pids=()
for i in "${!steps[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$most" ]; do
    wait -n || true
  done
  (
    status=0
    ${steps[$i]} >"$work/step$i.out" 2>&1 || status=$?
    echo "$status" >"$work/step$i.status"
  ) &
  pids+=($!)
done

failures=0
for i in "${!steps[@]}"; do
  wait "${pids[$i]}" || true
  cat "$work/step$i.out"
  if [ "$(cat "$work/step$i.status" 2>/dev/null)" != 0 ]; then
    echo "== failed: ${steps[$i]}"
    failures=$((failures + 1))
  fi
done
echo "fuzzing: $failures failures"
[ "$failures" = 0 ]
