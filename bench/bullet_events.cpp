// A bullet-heavy stage step with events on: every bullet carries two event
// groups of two events, each group a frame condition and a distance-to-player
// condition, one of the results a gradual speed change (a value changer per
// bullet while it runs). Beside it the same step without events, and a bare
// loop over plain structs that moves them, counts their frames and runs the
// same four tests and the same speed ramp.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/flow/play/play_rig.h"

namespace {

using namespace qv;

// Group 1: at frame 60 of each 60-frame loop the speed ramps to 0.02 over 30
// steps; near the player the bullet fades. Group 2: every 100 frames it
// turns by half a degree; far from the player its acceleration is cleared.
constexpr const char* kEventGroups = R"([
  {"enable": true, "loopInterval": 60, "loopIntervalIncreasement": 0, "eventDatas": [
    {"enable": true, "conditions": [{"type": 1, "compareType": 0, "compareValue": 60, "logicType": 0}],
     "result": {"type": 1, "actionType": 0, "targetValue": "0.02", "changeMode": 0, "changeTime": 30}},
    {"enable": true, "conditions": [{"type": 6, "compareType": 2, "compareValue": 50, "logicType": 0}],
     "result": {"type": 9, "actionType": 0, "targetValue": "0.5", "changeTime": 1}}]},
  {"enable": true, "loopInterval": 100, "loopIntervalIncreasement": 0, "eventDatas": [
    {"enable": true, "conditions": [{"type": 1, "compareType": 0, "compareValue": 100, "logicType": 0}],
     "result": {"type": 2, "actionType": 1, "targetValue": "0.5", "changeTime": 1}},
    {"enable": true, "conditions": [{"type": 6, "compareType": 1, "compareValue": 500, "logicType": 0}],
     "result": {"type": 3, "actionType": 0, "targetValue": "0", "changeTime": 1}}]}
])";

// Bullets on a grid over the field, drifting slowly so they stay on screen
// for the whole run, and the stand-in plane whose distance the events test.
struct EventField {
  PlayRig rig;
  BulletObject_CS* first = nullptr;

  EventField(int n, bool events) {
    auto data = StillBulletData(std::string(R"("moveSpeed": "0.01", "lifeTime": "100000000", "destroyOnHit": false,
        "destroyOnOutside": false, "eventGroups": )") + (events ? kEventGroups : "[]"));
    const int columns = 64;
    for (int i = 0; i < n; ++i) {
      const auto color = static_cast<ColorStyle>(i % 8);
      const eng::Vec2 at{-186.0f + 5.8f * float(i % columns), -218.0f + 436.0f * float(i / columns) / float(n / columns + 1)};
      BulletObject_CS* b = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, color);
      b->Setup(0, data, BulletType::Normal, BulletStyle::Dot, color, at, float((i * 37) % 360), nullptr, false, 0);
      b->Spawn();
      if (!first) first = b;
    }
    rig.SpawnPlane({0.0f, -160.0f, 0.0f});
  }
};

void PerBullet(benchmark::State& state, int n) {
  state.counters["per_bullet"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * n);
}

void StepField(benchmark::State& state, bool events) {
  const int n = int(state.range(0));
  EventField field(n, events);
  for (auto _ : state) {
    field.rig.Step();
    benchmark::ClobberMemory();
  }
  if (field.rig.LiveBullets() != n) state.SkipWithError("bullets were lost");
  // Past frame 90 the ramp of the first group has moved every bullet's speed.
  if (events && state.iterations() > 90 && field.first->moveSpeed == 0.01f) state.SkipWithError("no event fired");
  PerBullet(state, n);
}

void BM_BulletStepEventsOn(benchmark::State& state) { StepField(state, true); }
void BM_BulletStepEventsOff(benchmark::State& state) { StepField(state, false); }
BENCHMARK(BM_BulletStepEventsOn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletStepEventsOff)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reference: plain structs moved, counted and tested as the events do.
struct PlainBullet {
  float x, y, dir, speed, accel, alpha;
  int frame;
  int rampLeft;
  float rampFrom;
};

void BM_EventsReferenceLoop(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<PlainBullet> v(static_cast<std::size_t>(n));
  std::uint32_t h = 24680;
  for (PlainBullet& p : v) {
    h = h * 1664525u + 1013904223u;
    p = {float((h >> 4) % 376) - 188, float((h >> 12) % 440) - 220, float(h % 360), 0.01f, 0.0f, 1.0f, 0, 0, 0.0f};
  }
  for (auto _ : state) {
    for (PlainBullet& p : v) {
      ++p.frame;
      const float dx = p.x, dy = p.y + 160.0f;
      const float dist = std::sqrt(dx * dx + dy * dy);
      if (p.frame % 60 == 0) {
        p.rampLeft = 30;
        p.rampFrom = p.speed;
      }
      if (dist < 50.0f) p.alpha = 0.5f;
      if (p.frame % 100 == 0) p.dir += 0.5f;
      if (dist > 500.0f) p.accel = 0.0f;
      if (p.rampLeft > 0) {
        --p.rampLeft;
        p.speed = p.rampFrom + (0.02f - p.rampFrom) * (1.0f - float(p.rampLeft) / 30.0f);
      }
      p.speed += p.accel;
      const float a = p.dir * 0.017453292f;
      p.x += std::cos(a) * p.speed;
      p.y += std::sin(a) * p.speed;
    }
    benchmark::DoNotOptimize(v.data());
  }
  PerBullet(state, n);
}
BENCHMARK(BM_EventsReferenceLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
