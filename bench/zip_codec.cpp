// Gzip of save-sized JSON at the level the save and replay files use.
#include "core/zip_codec.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Records are appended until the text is long enough, then it is cut to exactly the requested
// size. The last record may therefore be incomplete, which does not matter to gzip.
qv::Bytes JsonLike(std::size_t size) {
  std::string s;
  for (int i = 0; s.size() < size; ++i)
    s += "{\"charaId\":" + std::to_string(i % 4) + ",\"score\":" + std::to_string(i * 7919 % 100000) + "},";
  s.resize(size);
  return qv::Bytes(s.begin(), s.end());
}

void BM_GzipLevel3(benchmark::State& state) {
  const qv::Bytes input = JsonLike(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(qv::ZipCodec::GzipBytes(input, 3));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_GzipLevel3)->Arg(4 << 10)->Arg(100 << 10)->Arg(1 << 20);

void BM_Gunzip(benchmark::State& state) {
  const qv::Bytes gz = qv::ZipCodec::GzipBytes(JsonLike(static_cast<std::size_t>(state.range(0))), 3);
  for (auto _ : state) benchmark::DoNotOptimize(qv::ZipCodec::GunzipBytes(gz));
  // The rate counts unpacked bytes, not the compressed input, so it compares directly with
  // BM_GzipLevel3.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Gunzip)->Arg(4 << 10)->Arg(100 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
