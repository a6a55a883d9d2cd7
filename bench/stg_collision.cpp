// The per-step collision pass: the player plane against a field full of
// bullets, and the random draws a dense barrage makes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "stg/rt_number.h"
#include "stg/stg_collider.h"
#include "stg/stg_random.h"

namespace {

// The fixed seed gives the same positions and rotations for either type, so circle and box runs
// differ in shape alone. Radius and rectangle are both filled in, leaving type as the one thing a
// caller varies.
std::vector<std::unique_ptr<qv::STGCollider>> Field(int count, qv::ColliderType type) {
  std::vector<std::unique_ptr<qv::STGCollider>> shapes;
  qv::SubtractiveRandom rng(1);
  for (int i = 0; i < count; ++i) {
    auto c = std::make_unique<qv::STGCollider>();
    c->type = type;
    c->circle_radius = 4;
    c->rectangle_width = 4;
    c->rectangle_height = 12;
    // A draw of 0.25 gives x = -96, and for the next line y = -112. The three draws share one
    // generator, so reordering them changes the whole field.
    const float x = static_cast<float>(rng.NextDouble() * 384 - 192);
    const float y = static_cast<float>(rng.NextDouble() * 448 - 224);
    const float rot = static_cast<float>(rng.NextDouble() * 360);
    const auto pose = qv::ShapePose::FromRotation({x, y}, rot);
    c->Init(nullptr, pose);
    c->UpdateWorldShape(pose);
    shapes.push_back(std::move(c));
  }
  return shapes;
}

void RunAgainstPlane(benchmark::State& state, qv::ColliderType type) {
  const auto shapes = Field(static_cast<int>(state.range(0)), type);
  qv::STGCollider plane;
  plane.type = qv::ColliderType::Circle;
  plane.circle_radius = 2;
  plane.Init(nullptr, qv::ShapePose{});
  plane.UpdateWorldShape(qv::ShapePose::FromRotation({0, -160}, 0));
  for (auto _ : state) {
    // The count starts again on each pass and is handed to DoNotOptimize, so the overlap tests
    // cannot be dropped as unused.
    int hits = 0;
    for (const auto& s : shapes) hits += plane.Overlaps(s.get()) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_PlaneVsCircleBullets(benchmark::State& state) { RunAgainstPlane(state, qv::ColliderType::Circle); }
void BM_PlaneVsOrientedBullets(benchmark::State& state) { RunAgainstPlane(state, qv::ColliderType::OBB); }
BENCHMARK(BM_PlaneVsCircleBullets)->Arg(2000);
BENCHMARK(BM_PlaneVsOrientedBullets)->Arg(2000);

void BM_RefreshWorldShape(benchmark::State& state) {
  auto shapes = Field(2000, qv::ColliderType::OBB);
  // The pose is computed once, which leaves the timed loop with the shape updates alone.
  const auto pose = qv::ShapePose::FromRotation({10, 20}, 33);
  for (auto _ : state)
    for (auto& s : shapes) s->UpdateWorldShape(pose);
  // The 2000 here must match the count passed to Field, or the rate per item is wrong.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2000);
}
BENCHMARK(BM_RefreshWorldShape);

void BM_RandomDirectionDraw(benchmark::State& state) {
  // Seeding here restarts the same sequence whenever the library calls this function again.
  qv::StgRandom::SetSeed(7);
  const auto n = *qv::RTDirNumber::Parse("player+-15");
  float sum = 0;
  for (auto _ : state) sum += n.GetValueAt(10, 20);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RandomDirectionDraw);

}  // namespace

BENCHMARK_MAIN();
