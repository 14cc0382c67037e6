#!/usr/bin/env bash
# Builds the benchmarks and runs them under a virtual X display:
#   scripts/bench.sh           the chat view, then the lobby burst, then one long line by
#                              shape, then the reading of the settings file
#   scripts/bench.sh chat      only the chat view (cost per line at 1k/10k/100k lines, a
#                              copy of one word at 100 and 100k lines)
#   scripts/bench.sh protocol  only the burst of 100,000 lines from the test lobby
#   scripts/bench.sh long      only one long line by shape (10k, 100k, 300k, 1M characters)
#   scripts/bench.sh settings  only the reading of "vexo.ini" (groups and entries sorted
#                              and shuffled at 100k to 1M; a damaged file of 100,000 lines)
# A benchmark that misses one of its targets prints MISSED beside it and exits 1, and
# so does this script, once every benchmark asked for has run.
set -euo pipefail
cd "$(dirname "$0")/.."
# A new build tree uses Ninja, which starts a program's files before the libraries it
# links are done; a tree that exists keeps the generator it was made with.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
which="${1:-all}"
case "$which" in
  all | chat | protocol | long | settings) ;;
  *) echo "usage: scripts/bench.sh [chat|protocol|long|settings]" >&2; exit 2 ;;
esac
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vexo_chat_view_bench vexo_protocol_bench vexo_long_line_bench \
  vexo_settings_read_bench
export NO_AT_BRIDGE=1
export GDK_BACKEND=x11

# Each benchmark asked for runs even after one has failed or missed a target (exit 1);
# the script fails at the end, naming them.
failed=()
run() {
  local name=$1 program=$2
  [ "$which" = all ] || [ "$which" = "$name" ] || return 0
  xvfb-run -a -s "-screen 0 1280x1024x24" "$program" || failed+=("$name (exit $?)")
}
run chat build/bench/vexo_chat_view_bench
run protocol build/bench/vexo_protocol_bench
run long build/bench/vexo_long_line_bench
run settings build/bench/vexo_settings_read_bench
if [ ${#failed[@]} -gt 0 ]; then
  echo "benchmarks that missed a target or failed: ${failed[*]}"
  exit 1
fi
