#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each over its corpus.
#   tools/fuzz.sh [seconds per target, default 60] [target ...]
#   tools/fuzz.sh --seeds        rewrites the seed corpora with the game's writers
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
