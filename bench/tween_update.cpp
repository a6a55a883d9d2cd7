// Cost of one manager pass over many live tweens (a full HUD and menu intro
// is a few dozen; the bound here is far above that).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/tween.h"

namespace {

void BM_TweenUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    eng::Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f).SetLoops(-1, eng::LoopType::Yoyo);
  }
  for (auto _ : state) eng::TweenManager::Update(1.0f / 60, 1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
  eng::TweenManager::KillAll();
}
BENCHMARK(BM_TweenUpdate)->Arg(100)->Arg(1000);

void BM_SequenceUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<std::size_t>(n) * 4);
  for (int i = 0; i < n; ++i) {
    eng::Sequence s = eng::Tweens::NewSequence();
    for (int k = 0; k < 4; ++k) {
      float* v = &values[static_cast<std::size_t>(i * 4 + k)];
      s.Insert(0.1f * k, eng::Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f));
    }
    s.SetLoops(-1, eng::LoopType::Restart);
  }
  for (auto _ : state) eng::TweenManager::Update(1.0f / 60, 1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
  eng::TweenManager::KillAll();
}
BENCHMARK(BM_SequenceUpdate)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
