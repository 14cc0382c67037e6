#!/usr/bin/env bash
# Builds the benchmarks and runs them under a virtual X display:
#   scripts/bench.sh           the chat view, then the lobby burst, then one long line by shape
#   scripts/bench.sh chat      only the chat view (cost per line at 1k/10k/100k lines)
#   scripts/bench.sh protocol  only the burst of 100,000 lines from the test lobby
#   scripts/bench.sh long      only one long line by shape (10k, 100k, 300k, 1M characters)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vexo_chat_view_bench vexo_protocol_bench vexo_long_line_bench
export NO_AT_BRIDGE=1
export GDK_BACKEND=x11
which="${1:-all}"
if [ "$which" = all ] || [ "$which" = chat ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/vexo_chat_view_bench
fi
if [ "$which" = all ] || [ "$which" = protocol ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/vexo_protocol_bench
fi
if [ "$which" = all ] || [ "$which" = long ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/vexo_long_line_bench
fi
