// A stage step with 200 bent lasers of 60 trail points each: motion along a
// curve, the trail and mesh update, and the plane's hit and graze test along
// every trail. Reported per laser, beside a bare loop that moves plain heads,
// keeps the same trails in vectors, rebuilds a strip of the same size and
// tests the same circles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "barrage/barrage_compiler.h"
#include "barrage/bullet_factory.h"
#include "barrage/lasers.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "flow/game_registration.h"
#include "flow/play_field.h"
#include "tests/flow/play/fixture_plane.h"

namespace {

using namespace qv;

// Times two loops over the same number of trails and reports both through Report, so their
// per-laser figures compare directly. BM_BentLaserStep builds a Field, which fills a stage with
// lasers and a plane and warms it up untimed, then times the object controller's update alone.
// BM_ReferenceLoop does comparable arithmetic on plain vectors without the engine. Both sides
// depend on the two constants below, so changing either resizes both.
constexpr int kLasers = 200;
constexpr int kPoints = 60;

struct Field {
  // Declared first, so the engine scope is built before the factories and destroyed after them.
  eng::EngineTestScope engine;
  FactorySet factories;
  StageDirector* stage = nullptr;
  std::vector<BendLaser*> lasers;

  Field() {
    RegisterGameTypes();
    factories.LoadNow();
    factories.Publish();
    stage = PlayField::Create(false);
    BulletData d;
    d.bulletType = BulletType::Laser;
    d.laserType = LaserType::Bend;
    d.moveSpeed = "1.5";
    d.acceleration = "0.02";
    d.accDir = "90";
    // Sets the trail length that BM_BentLaserStep checks against kPoints after timing.
    d.sizeScaleH = std::to_string(kPoints);
    d.lifeTime = "100000000";
    d.useSpawnEffect = false;
    d.destroyOnOutside = false;
    auto data = std::make_shared<BulletRuntimeData>(BarrageCompiler::CompileBullet(d, "bench"));
    for (int i = 0; i < kLasers; ++i) {
      const auto color = static_cast<ColorStyle>(i % 8);
      auto* b = dynamic_cast<BendLaser*>(factories.bulletFactory.SpawnLaser(LaserType::Bend, color));
      if (!b) continue;
      // Twenty columns by ten rows: laser 25 lands at x = 5 * 18 - 171 = -81, y = 1 * 40 - 180 =
      // -140, with direction 925 % 360 = 205.
      const float x = float(i % 20) * 18.0f - 171.0f, y = float(i / 20) * 40.0f - 180.0f;
      b->Setup(0, data, BulletType::Laser, BulletStyle::Dot, color, {x, y}, float(i * 37 % 360), nullptr, false, 0);
      b->Spawn();
      lasers.push_back(b);
    }
    eng::GameObject* go = eng::GameObject::Create("plane");
    go->GetTransform()->SetPosition({0, -160, 0});
    go->AddComponent<STGCollider>()->circle_radius = 2.0f;
    auto* plane = go->AddComponent<FixturePlane>();
    plane->Initialize();
    plane->Spawn();
    // Grow the trails to full length first.
    for (int s = 0; s < kPoints + 5; ++s) stage->objController.UpdateFrame();
  }
};

void Report(benchmark::State& state) {
  // The rate is iterations * 200e-6 / seconds, then inverted: 1000 steps in 0.2 s give 0.2 / 0.2,
  // or 1 us per laser.
  state.counters["us_per_laser"] = benchmark::Counter(
      double(kLasers) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BentLaserStep(benchmark::State& state) {
  Field field;
  // Lasers that failed to spawn were left out of the list, and a short list would make the
  // division by kLasers wrong. After the error the timed loop runs no iterations.
  if (int(field.lasers.size()) != kLasers) state.SkipWithError("the bent laser template is missing");
  for (auto _ : state) {
    field.stage->objController.UpdateFrame();
    benchmark::ClobberMemory();
  }
  // Checked after timing, since a trail that shrank during the run would have made the steps
  // cheaper.
  for (BendLaser* b : field.lasers)
    if (int(b->trailPoints.size()) != kPoints) state.SkipWithError("a trail is not at full length");
  Report(state);
}
BENCHMARK(BM_BentLaserStep)->Unit(benchmark::kMicrosecond);

struct V3 {
  float x, y, z;
};

void BM_ReferenceLoop(benchmark::State& state) {
  struct Head {
    float x, y, dir;
    std::vector<V3> trail, verts;
    std::vector<std::uint32_t> tris;
  };
  std::vector<Head> heads(kLasers);
  for (int i = 0; i < kLasers; ++i) {
    Head& h = heads[std::size_t(i)];
    h = {
        float(i % 20) * 18.0f - 171.0f, float(i / 20) * 40.0f - 180.0f, float(i * 37 % 360) * 0.017453292f, {}, {}, {}};
    for (int k = 0; k < kPoints; ++k) h.trail.push_back({h.x, h.y + float(k), 0});
  }
  int hits = 0;
  for (auto _ : state) {
    for (Head& h : heads) {
      h.dir += 0.013f;
      h.x += std::cos(h.dir) * 1.5f;
      h.y -= std::sin(h.dir) * 1.5f;
      // Dropping the oldest point before adding the new head keeps each trail at 60 points.
      h.trail.erase(h.trail.begin());
      h.trail.push_back({h.x, h.y, 0});
      h.verts.clear();
      for (std::size_t k = 0; k < h.trail.size(); ++k) {
        // Neighbours are clamped at both ends, so the first and last points take their direction
        // from a single segment.
        const V3& a = h.trail[k > 0 ? k - 1 : 0];
        const V3& b = h.trail[k + 1 < h.trail.size() ? k + 1 : k];
        float nx = -(b.y - a.y), ny = b.x - a.x;
        const float l = std::sqrt(nx * nx + ny * ny);
        // Coincident neighbours skip the division, which avoids dividing by zero.
        if (l > 0.00001f) nx /= l, ny /= l;
        h.verts.push_back({h.trail[k].x + nx * 8, h.trail[k].y + ny * 8, 0});
        h.verts.push_back({h.trail[k].x - nx * 8, h.trail[k].y - ny * 8, 0});
      }
      h.tris.clear();
      // Each pair of vertices joins the next pair as two triangles: 60 points give 120 vertices,
      // 59 quads and 354 indices.
      for (std::uint32_t i = 0; i + 2 < h.verts.size(); i += 2)
        h.tris.insert(h.tris.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
    }
    for (Head& h : heads)
      for (std::size_t k = 2; k + 2 < h.trail.size(); ++k) {
        // Offsets from (0, -160), where Field puts its plane. The limits are squared radii of 4
        // and 22, so a point at (3, -158) gives 13 and counts twice.
        const float ex = h.trail[k].x, ey = h.trail[k].y + 160.0f;
        if (ex * ex + ey * ey <= 16.0f) ++hits;
        if (ex * ex + ey * ey <= 484.0f) ++hits;
      }
    benchmark::DoNotOptimize(heads.data());
  }
  // Uses the count after the loop, so the compiler cannot drop the circle tests.
  benchmark::DoNotOptimize(hits);
  Report(state);
}
BENCHMARK(BM_ReferenceLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
