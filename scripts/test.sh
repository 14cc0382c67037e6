#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test. The GUI
# tests run under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

export NO_AT_BRIDGE=1
export GDK_BACKEND=x11
cd build
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 1200

# The pure cores again under AddressSanitizer + UndefinedBehaviorSanitizer, and every
# fuzz target for a short, fixed number of runs on its corpus.
cd ..
scripts/fuzz.sh
