#!/usr/bin/env bash
# Fresh machine to green tests: installs packages, builds with sanitizers, runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build=${QV_TEST_BUILD_DIR:-build/test}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
