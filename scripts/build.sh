#!/usr/bin/env bash
# Configures and builds the client, the tests and the test lobby into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
# A new build tree uses Ninja, which starts a program's files before the libraries it
# links are done; a tree that exists keeps the generator it was made with.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
