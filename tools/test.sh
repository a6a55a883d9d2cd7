#!/usr/bin/env bash
# Fresh machine to green tests: installs packages, builds with sanitizers, runs every test.
# Beside the main build, at low priority, the fuzz targets build with clang and
# run their corpora (tools/fuzz.sh --ci); both must pass before the tests run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build=${QV_TEST_BUILD_DIR:-build/test}
mkdir -p "$build"
fuzzlog="$build/fuzz-ci.log"
QV_FUZZ_BUILD_JOBS=${QV_FUZZ_BUILD_JOBS:-4} nice -n 19 bash tools/fuzz.sh --ci >"$fuzzlog" 2>&1 &
fuzz=$!
# Ninja compiles a folder's objects while the folders below it still link;
# the Makefile generator waits for each library in the chain in turn. A build
# folder made earlier keeps the generator it was made with.
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
if ! wait "$fuzz"; then
  tail -60 "$fuzzlog"
  echo "tools/fuzz.sh --ci failed (whole log: $fuzzlog)"
  exit 1
fi
echo "fuzz targets built with clang, each clean over its corpus: $(grep -c ': clean$' "$fuzzlog")"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
