#!/usr/bin/env bash
# Builds everything in build/ and runs every test. Tests that draw run under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
quillon_install_dependencies

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$jobs"

xvfb-run -a -s "-screen 0 1920x1200x24" ctest --test-dir build --output-on-failure --parallel "$jobs"
