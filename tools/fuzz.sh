#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each over its corpus.
#   tools/fuzz.sh [seconds per target, default 60] [target ...]
#   tools/fuzz.sh --seeds        rewrites the seed corpora with the game's writers
#   tools/fuzz.sh --ci           what CI checks: every target builds with clang
#                                (unoptimised, only the folders it links) and
#                                runs its corpus and a short seeded run
#   tools/fuzz.sh --ci-build, --ci-run   the two halves of --ci
# Crash inputs are written into the target's corpus folder
# (tests/fuzz/corpus/<name>/crash-...); commit them with the fix, they replay
# as plain tests in every build. At most 4 targets run at once.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build/fuzz"
corpus="$here/tests/fuzz/corpus"
jobs="${QV_FUZZ_JOBS:-4}"
[ "$jobs" -gt 4 ] && jobs=4

if ! command -v clang++ >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends clang
fi

if [ "${1:-}" = "--seeds" ]; then
  cmake -S "$here" -B "$here/build/seeds" -DCMAKE_BUILD_TYPE=Release -DQV_BENCH=OFF >/dev/null
  cmake --build "$here/build/seeds" -j4 --target fuzz_corpus_writer
  "$here/build/seeds/fuzz_corpus_writer" "$corpus"
  exit 0
fi

case "${1:-}" in --ci | --ci-build | --ci-run)
  mode="$1"
  build="$here/build/fuzz-ci"
  # Ninja for a new folder, as the test build: the folder chain compiles at once.
  generator=()
  [ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
  targets=()
  for f in "$here"/tests/fuzz/*_fuzz.cpp; do
    n="$(basename "$f" .cpp)"
    targets+=("fuzz_${n%_fuzz}")
  done
  if [ "$mode" != --ci-run ]; then
    cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DCMAKE_C_FLAGS_DEBUG=-O0 \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON -DQV_TESTS=OFF -DQV_BENCH=OFF -DQV_WERROR=ON >/dev/null
    cmake --build "$build" -j"${QV_FUZZ_BUILD_JOBS:-$(nproc)}" --target "${targets[@]}"
  fi
  [ "$mode" = --ci-build ] && exit 0
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  status=0
  for t in "${targets[@]}"; do
    name="${t#fuzz_}"
    scratch="$build/runs/$name"
    rm -rf "$scratch"
    mkdir -p "$scratch/new"
    # The committed corpus is read, never written: finds and crashes stay in the build tree.
    if "$build/$t" -seed=1 -runs=500 -max_total_time=30 -rss_limit_mb=2048 -max_len=65536 -timeout=20 \
         -artifact_prefix="$scratch/" "$scratch/new" "$corpus/$name" >"$scratch/log" 2>&1; then
      echo "$t: clean"
    else
      echo "$t: FOUND A FAULT"
      tail -40 "$scratch/log"
      status=1
    fi
  done
  exit $status
  ;;
esac

seconds="${1:-60}"
shift || true
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON -DQV_TESTS=OFF -DQV_BENCH=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$here"/tests/fuzz/*_fuzz.cpp; do
    n="$(basename "$f" .cpp)"
    targets+=("${n%_fuzz}")
  done
fi
cmake --build "$build" -j4 --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
run() {
  local t="$1"
  local new="$build/new_corpus/$t"
  mkdir -p "$new" "$corpus/$t"
  # New finds go to a scratch folder; crashes (artifacts) into the committed corpus.
  if "$build/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -timeout=20 \
       -artifact_prefix="$corpus/$t/" "$new" "$corpus/$t" >"$build/$t.log" 2>&1; then
    echo "fuzz_$t: clean ($(grep -o 'cov: [0-9]*' "$build/$t.log" | tail -1), $(grep -c '' <(ls "$new")) new inputs)"
  else
    echo "fuzz_$t: FOUND A FAULT, see $build/$t.log"
    return 1
  fi
}
status=0
running=0
for t in "${targets[@]}"; do
  run "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
