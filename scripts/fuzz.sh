#!/usr/bin/env bash
# Builds the pure cores with clang under AddressSanitizer + UndefinedBehaviorSanitizer
# into build-asan/, runs the unit tests there, then every fuzz target on its corpus.
#   scripts/fuzz.sh            a short, fixed number of runs per target (the test command)
#   scripts/fuzz.sh 2000000    that many runs per target
#   scripts/fuzz.sh time 600   each target for that many seconds
set -euo pipefail
cd "$(dirname "$0")/.."

runs_flag="-runs=${1:-20000}"
if [ "${1:-}" = "time" ]; then
  runs_flag="-max_total_time=${2:-300}"
fi

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
  -DVEXO_CORE_ONLY=ON -DVEXO_BUILD_FUZZ=ON -DVEXO_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$sanitize -fsanitize=fuzzer-no-link -O1" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build build-asan -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== unit tests under ASan + UBSan"
build-asan/tests/vexo_unit_tests --gtest_brief=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in build-asan/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  mkdir -p "$work/$name"
  cp -r "fuzz/corpus/$name/." "$work/$name/" 2>/dev/null || true
  echo "== $name $runs_flag"
  "$target" "$runs_flag" -dict=fuzz/dictionary.txt -max_len=4096 -print_final_stats=1 \
    "$work/$name" 2>"$work/$name.log" || { tail -60 "$work/$name.log"; exit 1; }
  grep -E "stat::number_of_executed_units|Done" "$work/$name.log" | tail -2
done
echo "fuzzing: 0 failures"
