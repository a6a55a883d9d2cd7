#!/usr/bin/env bash
# Fresh machine to green tests: installs packages, builds with sanitizers, runs every test.
# Beside the main build and the tests, at low priority, the fuzz targets build
# with clang; after the tests they run their corpora (tools/fuzz.sh --ci-run,
# at normal priority so no input's time limit meets a starved process).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# The format check fails the command at the end, after the tests have run.
format=0
bash tools/check_format.sh || format=1
build=${QV_TEST_BUILD_DIR:-build/test}
mkdir -p "$build"
fuzzlog="$build/fuzz-ci.log"
QV_FUZZ_BUILD_JOBS=${QV_FUZZ_BUILD_JOBS:-$(nproc)} nice -n 19 bash tools/fuzz.sh --ci-build >"$fuzzlog" 2>&1 &
fuzz=$!
# Ninja compiles a folder's objects while the folders below it still link;
# the Makefile generator waits for each library in the chain in turn. A build
# folder made earlier keeps the generator it was made with.
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BENCH=ON -DQV_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
# The fuzz build, niced, takes only the cores the tests leave idle.
# Test times from an earlier run: ctest starts the longest first, so a fresh
# build folder does not end with its last long tests running alone. Tests it
# does not know yet start after them; its own figures replace these.
costs="$build/Testing/Temporary/CTestCostData.txt"
if [ ! -f "$costs" ]; then
  mkdir -p "$(dirname "$costs")"
  cp tests/ctest_costs.txt "$costs"
fi
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=$?
if ! wait "$fuzz" || ! bash tools/fuzz.sh --ci-run >>"$fuzzlog" 2>&1; then
  tail -60 "$fuzzlog"
  echo "tools/fuzz.sh --ci failed (whole log: $fuzzlog)"
  exit 1
fi
echo "fuzz targets built with clang, each clean over its corpus: $(grep -c ': clean$' "$fuzzlog")"
[ $format -eq 0 ] || { echo "tools/check_format.sh failed"; exit 1; }
exit $status
