// One busy stage step of sound requests: hundreds of queued names, a few of
// them distinct, then the flush at the end of the step. Beside it a bare loop
// that only compares the same names, as the floor.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string_view>
#include <thread>

#include "engine/log.h"
#include "engine/testing.h"
#include "presentation/sound_mgr.h"

namespace {

constexpr std::string_view kNames[] = {"se_tan00a", "se_damage01", "se_plst00", "se_graze",
                                       "se_item00", "se_enep00",   "se_ch02",   "se_lazer00"};
constexpr int kRequests = 300;

void BM_SoundStepQueueAndFlush(benchmark::State& state) {
  eng::Log::SetMinLevel(eng::LogLevel::Error);
  eng::EngineTestScope engine;
  auto* mgr = eng::GameObject::Create("SoundMgr")->AddComponent<qv::SoundMgr>();
  eng::RoutineHandle load = eng::Routines::Start(mgr->LoadData());
  while (eng::Routines::IsRunning(load)) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::int32_t frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) qv::SoundEffects::QueueSE(kNames[i % 8]);
    mgr->OnStageFrame(++frame);
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
  eng::Log::SetMinLevel(eng::LogLevel::Debug);
}
BENCHMARK(BM_SoundStepQueueAndFlush);

void BM_ReferenceCompareNames(benchmark::State& state) {
  std::string_view probe[8];
  for (int i = 0; i < 8; ++i) probe[i] = kNames[(i * 3) % 8];
  for (auto _ : state) {
    int hits = 0;
    for (int i = 0; i < kRequests; ++i) hits += kNames[i % 8] == probe[i % 8];
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_ReferenceCompareNames);

}  // namespace

BENCHMARK_MAIN();
