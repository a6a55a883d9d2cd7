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
using Clock = std::chrono::steady_clock;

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

  // A third of the bullets despawned and fired again, in shuffled order,
  // several times: list order and pool order part.
  void Churn(int rounds) {
    std::mt19937 rng(7);
    for (int round = 0; round < rounds; ++round) {
      std::shuffle(bullets.begin(), bullets.end(), rng);
      const std::size_t third = bullets.size() / 3;
      for (std::size_t i = 0; i < third; ++i) {
        bullets[i]->Despawn();
        bullets[i]->Recycle();
      }
      std::shuffle(bullets.begin(), bullets.begin() + std::ptrdiff_t(third), rng);
      for (std::size_t i = 0; i < third; ++i) bullets[i] = Fire(int(i));
      stage->objController.UpdateFrame();
    }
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

// ---- the bare reference: plain arrays, the same motion and circle tests ----

struct PlainBullets {
  std::vector<float> x, y, dx, dy, radius;
  std::vector<std::uint8_t> alive, grazed;

  explicit PlainBullets(int n) {
    std::uint32_t h = 12345;
    for (int i = 0; i < n; ++i) {
      h = h * 1664525u + 1013904223u;
      const float a = float(h % 360) * 0.017453292f;
      x.push_back(float((h >> 4) % 376) - 188);
      y.push_back(float((h >> 12) % 440) - 220);
      dx.push_back(std::cos(a) * 0.01f);
      dy.push_back(-std::sin(a) * 0.01f);
      radius.push_back(2.8f);
      alive.push_back(1);
      grazed.push_back(0);
    }
  }

  int Step() {
    const std::size_t n = x.size();
    for (std::size_t i = 0; i < n; ++i) {
      x[i] += dx[i];
      y[i] += dy[i];
      if (x[i] < -200.0f || x[i] > 200.0f || y[i] < -232.0f || y[i] > 232.0f) alive[i] = 0;
    }
    int hit = -1;
    for (std::size_t i = 0; i < n; ++i) {
      const float ex = x[i], ey = y[i] + 160.0f, r = radius[i] + 2.0f;
      if (alive[i] && ex * ex + ey * ey <= r * r) {
        hit = int(i);
        break;
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      const float ex = x[i], ey = y[i] + 160.0f, r = radius[i] + 20.0f;
      if (alive[i] && !grazed[i] && ex * ex + ey * ey <= r * r) grazed[i] = 1;
    }
    return hit;
  }
};

// Fastest of several timed runs of fn, in ns per call.
template <class Fn>
double BestNs(int calls, Fn&& fn) {
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    const auto t0 = Clock::now();
    for (int i = 0; i < calls; ++i) fn();
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / calls;
    best = std::min(best, ns);
  }
  return best;
}

double ReferenceStepNs(int n) {
  static std::map<int, double> cache;
  if (auto it = cache.find(n); it != cache.end()) return it->second;
  PlainBullets v(n);
  // Warm and long enough to match the reference benchmark's own steady
  // figure: a cold, short reference flattered every ratio.
  for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(v.Step());
  const double ns = BestNs(std::max(10, 20000000 / n), [&] { benchmark::DoNotOptimize(v.Step()); });
  return cache[n] = ns;
}

// Wall time of the timed loop, for the ratio to the reference.
struct LoopClock {
  Clock::time_point start = Clock::now();
  double NsPerIteration(const benchmark::State& state) const {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / double(state.iterations());
  }
};

void Report(benchmark::State& state, int n, double nsPerIteration, double referenceNsPerIteration) {
  state.counters["ns_per_item"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["x_ref"] = nsPerIteration / referenceNsPerIteration;
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ReferenceLoop(benchmark::State& state) {
  const int n = int(state.range(0));
  PlainBullets v(n);
  LoopClock clock;
  for (auto _ : state) benchmark::DoNotOptimize(v.Step());
  Report(state, n, clock.NsPerIteration(state), ReferenceStepNs(n));
}
BENCHMARK(BM_ReferenceLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// range(1): 0 in spawn order, 1 after churn.
void BM_BulletStep(benchmark::State& state) {
  const int n = int(state.range(0));
  Field field(n);
  if (state.range(1)) field.Churn(4);
  const double reference = ReferenceStepNs(n);
  LoopClock clock;
  for (auto _ : state) {
    field.stage->objController.UpdateFrame();
    benchmark::ClobberMemory();
  }
  const double ns = clock.NsPerIteration(state);
  if (field.stage->objController.bulletList.liveCount != n) state.SkipWithError("bullets were lost");
  Report(state, n, ns, reference);
}
BENCHMARK(BM_BulletStep)
    ->ArgNames({"live", "churned"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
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
BENCHMARK(BM_BulletRenderList)->Arg(100000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_ParkedFrame)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_DestroyBullets)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
