// Baseline cost of a bullet-heavy stage step: live data-driven bullets from
// the factory, moving on screen, ticked by the object controller and walked
// by a plane's hit and graze test (no events). Reported per bullet and per
// step, beside a bare loop that moves plain structs and tests them against
// the same circles, and, apart, the render-list build for the same bullets.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "stg/my_plane_object.h"
#include "barrage/barrage_compiler.h"
#include "barrage/bullet_object_cs.h"
#include "stg/stg_collider.h"
#include "engine/render/render_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "flow/game_registration.h"
#include "flow/play_field.h"
#include "tests/flow/play/fixture_plane.h"

namespace {

using namespace qv;

// Bullets spread over the field, drifting slowly so they stay on screen for
// the whole run; they neither die on a hit nor leave.
struct Field {
  eng::EngineTestScope engine;
  FactorySet factories;
  StageDirector* stage = nullptr;
  std::vector<BulletObject_CS*> bullets;

  explicit Field(int n) {
    RegisterGameTypes();
    factories.LoadNow();
    factories.Publish();
    stage = PlayField::Create(false);
    BulletData d;
    d.moveSpeed = "0.01";
    d.lifeTime = "100000000";
    d.useSpawnEffect = false;
    d.destroyOnHit = false;
    d.destroyOnOutside = false;
    auto data = std::make_shared<BulletRuntimeData>(BarrageCompiler::CompileBullet(d, "bench"));
    std::uint32_t h = 12345;
    bullets.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
      h = h * 1664525u + 1013904223u;
      const float x = float((h >> 4) % 376) - 188, y = float((h >> 12) % 440) - 220;
      BulletObject_CS* b = factories.bulletFactory.SpawnBullet(BulletStyle::Dot, static_cast<ColorStyle>(i % 8));
      b->Setup(0, data, BulletType::Normal, BulletStyle::Dot, static_cast<ColorStyle>(i % 8), {x, y},
               float(h % 360), nullptr, false, 0);
      b->Spawn();
      bullets.push_back(b);
    }
    eng::GameObject* go = eng::GameObject::Create("plane");
    go->GetTransform()->SetPosition({0, -160, 0});
    go->AddComponent<STGCollider>()->circle_radius = 2.0f;
    auto* plane = go->AddComponent<FixturePlane>();
    plane->Initialize();
    plane->Spawn();
  }
};

void Report(benchmark::State& state, int n) {
  state.counters["per_bullet"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_BulletStep(benchmark::State& state) {
  const int n = int(state.range(0));
  Field field(n);
  for (auto _ : state) {
    field.stage->objController.UpdateFrame();
    benchmark::ClobberMemory();
  }
  if (field.stage->objController.bulletList.liveCount != n) state.SkipWithError("bullets were lost");
  Report(state, n);
}
BENCHMARK(BM_BulletStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BulletRenderList(benchmark::State& state) {
  const int n = int(state.range(0));
  Field field(n);
  eng::RenderList list;
  for (auto _ : state) {
    list.Clear();
    for (BulletObject_CS* b : field.bullets) b->GetSpriteRenderer()->Submit(list);
    list.Build();
    benchmark::DoNotOptimize(list.Vertices().data());
  }
  Report(state, n);
}
BENCHMARK(BM_BulletRenderList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reference: the same motion and the same circle tests on plain structs.
struct Plain {
  float x, y, dx, dy, radius;
  bool grazed;
};

void BM_ReferenceLoop(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<Plain> v(static_cast<std::size_t>(n));
  std::uint32_t h = 12345;
  for (Plain& p : v) {
    h = h * 1664525u + 1013904223u;
    const float a = float(h % 360) * 0.017453292f;
    p = {float((h >> 4) % 376) - 188, float((h >> 12) % 440) - 220, std::cos(a) * 0.01f, -std::sin(a) * 0.01f, 2.8f,
         false};
  }
  int hits = 0;
  for (auto _ : state) {
    for (Plain& p : v) {
      p.x += p.dx;
      p.y += p.dy;
    }
    for (Plain& p : v) {
      const float ex = p.x, ey = p.y + 160.0f;
      if (ex * ex + ey * ey <= (p.radius + 2.0f) * (p.radius + 2.0f)) {
        ++hits;
        break;
      }
    }
    for (Plain& p : v) {
      const float ex = p.x, ey = p.y + 160.0f;
      if (!p.grazed && ex * ex + ey * ey <= (p.radius + 20.0f) * (p.radius + 20.0f)) p.grazed = true;
    }
    benchmark::DoNotOptimize(v.data());
  }
  benchmark::DoNotOptimize(hits);
  Report(state, n);
}
BENCHMARK(BM_ReferenceLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
