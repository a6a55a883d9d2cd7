#!/usr/bin/env bash
# Fresh machine to a running game: installs packages, builds optimised, starts Quorvane.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build=${QV_PLAY_BUILD_DIR:-build/release}
# A new build folder is made with Ninja; one made earlier keeps its generator.
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF -DQV_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target quorvane
exec "$build/quorvane" "$@"
