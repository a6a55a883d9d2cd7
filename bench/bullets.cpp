// Cost of a bullet-heavy stage step: live data-driven bullets from the
// factory, moving on screen, ticked by the object controller and walked by a
// plane's hit and graze test (no events), in spawn order and after the pools
// have churned. Every figure is reported beside a bare reference measured in
// this executable, as the counter "x_ref":
//   - the step beside a struct-of-arrays loop that moves, culls and tests the
//     same number of plain bullets against one point;
//   - the render-list build of a frame per sprite, with its draw calls;
//   - an engine frame with 100,000 parked pooled bullets beside one with none;
//   - destroying 100,000 pooled bullets beside freeing as many heap blocks.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "barrage/barrage_compiler.h"
#include "barrage/bullet_factory.h"
#include "barrage/bullet_object_cs.h"
#include "bench/support/bare_reference.h"
#include "engine/render/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "flow/game_registration.h"
#include "flow/play_field.h"
#include "stg/my_plane_object.h"
#include "stg/stg_collider.h"
#include "tests/flow/play/fixture_plane.h"

namespace {

using namespace qv;
using namespace qv::bench;

// Bullets spread over the field, drifting slowly so they stay on screen for
// the whole run; they neither die on a hit nor leave.
struct Field {
  eng::EngineTestScope engine;
  FactorySet factories;
  StageDirector* stage = nullptr;
  std::shared_ptr<BulletRuntimeData> data;
  std::vector<BulletObject_CS*> bullets;
  std::uint32_t h = 12345;

  explicit Field(int n, bool withCamera = false) {
    RegisterGameTypes();
    factories.LoadNow();
    factories.Publish();
    stage = PlayField::Create(withCamera);
    BulletData d;
    d.moveSpeed = "0.01";
    d.lifeTime = "100000000";
    d.useSpawnEffect = false;
    d.destroyOnHit = false;
    d.destroyOnOutside = false;
    data = std::make_shared<BulletRuntimeData>(BarrageCompiler::CompileBullet(d, "bench"));
    bullets.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) bullets.push_back(Fire(i));
    eng::GameObject* go = eng::GameObject::Create("plane");
    go->GetTransform()->SetPosition({0, -160, 0});
    go->AddComponent<STGCollider>()->circle_radius = 2.0f;
    auto* plane = go->AddComponent<FixturePlane>();
    plane->Initialize();
    plane->Spawn();
  }

  BulletObject_CS* Fire(int i) {
    h = h * 1664525u + 1013904223u;
    const float x = float((h >> 4) % 376) - 188, y = float((h >> 12) % 440) - 220;
    BulletObject_CS* b = factories.bulletFactory.SpawnBullet(BulletStyle::Dot, static_cast<ColorStyle>(i % 8));
    b->Setup(0, data, BulletType::Normal, BulletStyle::Dot, static_cast<ColorStyle>(i % 8), {x, y}, float(h % 360),
             nullptr, false, 0);
    b->Spawn();
    return b;
  }

  void Churn(int rounds) {
    bench::Churn(
        bullets, rounds, [this](int i) { return Fire(i); }, [this] { stage->objController.UpdateFrame(); });
  }

  void Park() {
    for (BulletObject_CS* b : bullets) {
      b->Despawn();
      b->Recycle();
    }
    bullets.clear();
    stage->objController.UpdateFrame();
  }
};

void BM_ReferenceLoop(benchmark::State& state) {
  const int n = int(state.range(0));
  PlainBullets v(n);
  const BesideReference reference(n);
  LoopClock clock;
  for (auto _ : state) benchmark::DoNotOptimize(v.Step());
  const double ns = clock.NsPerIteration(state);
  Report(state, n, ns, reference.Ns());
}
BENCHMARK(BM_ReferenceLoop)->ArgsProduct({StepSizes()})->Unit(benchmark::kMillisecond);

// range(1): 0 in spawn order, 1 after churn.
void BM_BulletStep(benchmark::State& state) {
  const int n = int(state.range(0));
  Field field(n);
  if (state.range(1)) field.Churn(4);
  const BesideReference reference(n);
  LoopClock clock;
  for (auto _ : state) {
    field.stage->objController.UpdateFrame();
    benchmark::ClobberMemory();
  }
  const double ns = clock.NsPerIteration(state);
  if (field.stage->objController.bulletList.liveCount != n) state.SkipWithError("bullets were lost");
  Report(state, n, ns, reference.Ns());
}
BENCHMARK(BM_BulletStep)
    ->ArgNames({"live", "churned"})
    ->ArgsProduct({StepSizes(), {0, 1}})
    ->Unit(benchmark::kMillisecond);

// One camera's render list of a frame with every bullet on screen, through
// the registered renderers; the reference is writing as many quads' vertices
// from plain arrays.
void BM_BulletRenderList(benchmark::State& state) {
  const int n = int(state.range(0));
  Field field(n, true);
  field.Churn(2);
  PlainBullets plain(n);
  std::vector<eng::Vertex> quads(std::size_t(n) * 4);
  const double reference = BestNs(20, [&] {
    for (std::size_t i = 0; i < plain.x.size(); ++i) {
      eng::Vertex* v = quads.data() + i * 4;
      const float x = plain.x[i], y = plain.y[i];
      v[0] = {x - 4, y - 4, 0, 0, 0, 0xFFFFFFFFu};
      v[1] = {x + 4, y - 4, 0, 1, 0, 0xFFFFFFFFu};
      v[2] = {x + 4, y + 4, 0, 1, 1, 0xFFFFFFFFu};
      v[3] = {x - 4, y + 4, 0, 0, 1, 0xFFFFFFFFu};
    }
    benchmark::DoNotOptimize(quads.data());
  });
  eng::Renderer& renderer = eng::Renderer::Instance();
  LoopClock clock;
  for (auto _ : state) {
    renderer.RenderFrame();
    benchmark::ClobberMemory();
  }
  const double ns = clock.NsPerIteration(state);
  state.counters["draw_calls"] = double(renderer.LastFrameDrawCalls());
  // What the last frame drew: all of them, or the figure means nothing.
  std::uint32_t sprites = 0;
  if (const auto* null = dynamic_cast<const eng::NullBackend*>(&renderer.Backend()))
    for (const auto& draw : null->Draws()) sprites += draw.itemCount;
  state.counters["sprites"] = double(sprites);
  Report(state, n, ns, reference);
}
BENCHMARK(BM_BulletRenderList)->Arg(Size(100000))->Unit(benchmark::kMillisecond);

// An engine frame (one stage step included) with `parked` pooled bullets
// waiting in their pool; the reference is the same frame with none.
double EmptyFrameNs() {
  static double ns = 0;
  if (ns > 0) return ns;
  Field field(0);
  field.engine.Frames(10);
  return ns = BestNs(2000, [&] { field.engine.Frame(); });
}

void BM_ParkedFrame(benchmark::State& state) {
  const int parked = int(state.range(0));
  const double reference = EmptyFrameNs();
  Field field(parked);
  field.Park();
  field.engine.Frames(10);
  LoopClock clock;
  for (auto _ : state) field.engine.Frame();
  state.counters["x_ref"] = clock.NsPerIteration(state) / reference;
}
BENCHMARK(BM_ParkedFrame)->Arg(0)->Arg(Size(100000))->Unit(benchmark::kMicrosecond);

// Destroying the play field with 100,000 pooled bullets under its holder
// (two thirds live and in flight, a third parked), as a restart does.
void BM_DestroyBullets(benchmark::State& state) {
  const int n = int(state.range(0));
  double reference = 0, destroying = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      std::vector<std::unique_ptr<char[]>> blocks;
      blocks.reserve(std::size_t(n) * 8);
      for (int i = 0; i < n * 8; ++i) blocks.emplace_back(new char[128]);
      const auto t0 = Clock::now();
      blocks.clear();
      reference += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
    auto field = std::make_unique<Field>(n);
    field->stage->objController.UpdateFrame();
    for (int i = 0; i < n / 3; ++i) {
      field->bullets[std::size_t(i)]->Despawn();
      field->bullets[std::size_t(i)]->Recycle();
    }
    eng::GameObject* root = field->stage->GetGameObject();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    eng::DestroyImmediate(root);
    destroying += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    state.PauseTiming();
    field.reset();
    state.ResumeTiming();
  }
  state.counters["ns_per_item"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["x_ref"] = destroying / reference;
}
BENCHMARK(BM_DestroyBullets)->Arg(Size(100000))->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
