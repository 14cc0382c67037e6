#!/usr/bin/env bash
# Builds the benchmarks and runs the chat view's under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j3 --target vexo_chat_view_bench
export NO_AT_BRIDGE=1
export GDK_BACKEND=x11
xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/vexo_chat_view_bench
