// Cost of one object-controller step (tick pass, hit-shape refresh, collision
// pass, compaction) per live object, for a bullet-heavy field.

#include "stg/obj_controller.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/testing.h"
#include "stg/bullet_object.h"

namespace {

// The least a bullet does: count its frames and register itself.
class MinimalBullet : public qv::BulletObject {
 public:
  qv::ObjController* ctrl = nullptr;
  std::int32_t moved = 0;

 protected:
  void OnSpawn() override { ctrl->AddBullet(this); }
  void OnDespawn() override { ctrl->RemoveBullet(this); }
  void OnUpdate() override { moved += frameTime & 1; }
};

struct Field {
  eng::EngineTestScope engine;
  qv::ObjController ctrl;
  std::vector<MinimalBullet*> bullets;

  explicit Field(int n) {
    bullets.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
      auto* b = eng::GameObject::Create("bullet")->AddComponent<MinimalBullet>();
      b->ctrl = &ctrl;
      b->Initialize();
      b->Spawn();
      bullets.push_back(b);
    }
  }
};

void ReportPerObject(benchmark::State& state, int n) {
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["per_object"] =
      benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Steady field: nothing spawns or goes.
void BM_ObjControllerStep(benchmark::State& state) {
  const int n = int(state.range(0));
  Field field(n);
  for (auto _ : state) {
    field.ctrl.UpdateFrame();
    benchmark::ClobberMemory();
  }
  ReportPerObject(state, n);
}
BENCHMARK(BM_ObjControllerStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Churn: one bullet in 64 despawns and another spawns every step, so every
// step compacts the list.
void BM_ObjControllerStepWithChurn(benchmark::State& state) {
  const int n = int(state.range(0));
  Field field(n);
  std::size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < n / 64; ++i) {
      MinimalBullet* b = field.bullets[next];
      next = (next + 97) % field.bullets.size();
      b->Despawn();
      b->Spawn();
    }
    field.ctrl.UpdateFrame();
    benchmark::ClobberMemory();
  }
  ReportPerObject(state, n);
}
BENCHMARK(BM_ObjControllerStepWithChurn)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
