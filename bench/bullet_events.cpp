// A bullet-heavy stage step with bullets that do not fly plain: every bullet
// carries two event groups of two events, each group a frame condition and a
// distance-to-player condition, one of the results a gradual speed change (a
// value changer per bullet while it runs); or, without events, it
// accelerates, turns (a running direction change) or ramps its speed (a
// running speed change). Beside them the same step of plain bullets, a loop
// over plain structs that does the event logic, and the bare reference loop
// of the bullet benchmarks (move, cull and circle test over plain arrays):
// every row reports its ratio to that loop over as many bullets ("x_ref"),
// in spawn order and after the pools have churned.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "barrage/event_walk.h"
#include "bench/support/bare_reference.h"
#include "tests/flow/play/play_rig.h"

namespace {

using namespace qv;
using namespace qv::bench;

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

enum class Kind { Plain, Events, Accelerating, Turning, Ramped };

// A change longer than any run, so it is still running when timed, and
// short enough that each step moves the value.
constexpr std::int32_t kLongChange = 1000000;

std::string FieldsOf(Kind kind) {
  std::string f = R"("moveSpeed": "0.01", "lifeTime": "100000000", "destroyOnHit": false, "destroyOnOutside": false)";
  if (kind == Kind::Events) f += std::string(R"(, "eventGroups": )") + kEventGroups;
  // A slow pull at an angle to most headings: the speed and the heading
  // change every step.
  if (kind == Kind::Accelerating) f += R"(, "acceleration": "0.00001", "accDir": "45")";
  return f;
}

// Bullets on a grid over the field, drifting slowly so they stay on screen
// for the whole run, and the stand-in plane whose distance the events test.
struct BusyField {
  PlayRig rig;
  Kind kind;
  std::shared_ptr<BulletRuntimeData> data;
  std::vector<BulletObject_CS*> bullets;
  BulletObject_CS* first = nullptr;
  int n;

  BusyField(int count, Kind k) : kind(k), data(StillBulletData(FieldsOf(k))), n(count) {
    bullets.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) bullets.push_back(Fire(i));
    first = bullets.empty() ? nullptr : bullets.front();
    rig.SpawnPlane({0.0f, -160.0f, 0.0f});
  }

  BulletObject_CS* Fire(int i) {
    const int columns = 64;
    const auto color = static_cast<ColorStyle>(i % 8);
    const eng::Vec2 at{-186.0f + 5.8f * float(i % columns),
                       -218.0f + 436.0f * float(i / columns) / float(n / columns + 1)};
    BulletObject_CS* b = rig.factories.bulletFactory.SpawnBullet(BulletStyle::Dot, color);
    b->Setup(0, data, BulletType::Normal, BulletStyle::Dot, color, at, float((i * 37) % 360), nullptr, false, 0);
    b->Spawn();
    // The running changes a barrage's results start, here without events.
    BulletEventResultTemplate r;
    r.changeMode = ChangeMode::Linear;
    r.changeTime = kLongChange;
    if (kind == Kind::Turning) EventWalk::ChangeAngle(b->tweens, b->speedDirection, b->speedDirection + 3600.0f, r, 0);
    if (kind == Kind::Ramped) EventWalk::ChangeFloat(b->tweens, b->moveSpeed, 1.01f, r, 0);
    return b;
  }

  void Churn(int rounds) {
    bench::Churn(
        bullets, rounds, [this](int i) { return Fire(i); }, [this] { rig.Step(); });
    first = bullets.empty() ? nullptr : bullets.front();
  }
};

// range(0): bullets; range(1): 0 in spawn order, 1 after churn.
void StepField(benchmark::State& state, Kind kind) {
  const int n = int(state.range(0));
  BusyField field(n, kind);
  if (state.range(1)) field.Churn(4);
  const float speedAtStart = field.first ? field.first->moveSpeed : 0.0f;
  const float headingAtStart = field.first ? field.first->speedDirection : 0.0f;
  const BesideReference reference(n);
  LoopClock clock;
  for (auto _ : state) {
    field.rig.Step();
    benchmark::ClobberMemory();
  }
  const double ns = clock.NsPerIteration(state);
  if (field.first) field.first->Settle();
  if (field.rig.LiveBullets() != n) state.SkipWithError("bullets were lost");
  // Past frame 90 the ramp of the first group has moved every bullet's speed.
  if (kind == Kind::Events && state.iterations() > 90 && field.first->moveSpeed == speedAtStart)
    state.SkipWithError("no event fired");
  if (kind == Kind::Accelerating && field.first->moveSpeed == speedAtStart &&
      field.first->speedDirection == headingAtStart)
    state.SkipWithError("it never accelerated");
  if (kind == Kind::Ramped && field.first->moveSpeed == speedAtStart) state.SkipWithError("the speed never changed");
  if (kind == Kind::Turning && field.first->speedDirection == headingAtStart) state.SkipWithError("it never turned");
  Report(state, n, ns, reference.Ns());
}

void BM_BulletStepPlain(benchmark::State& state) { StepField(state, Kind::Plain); }
void BM_BulletStepEvents(benchmark::State& state) { StepField(state, Kind::Events); }
void BM_BulletStepAccelerating(benchmark::State& state) { StepField(state, Kind::Accelerating); }
void BM_BulletStepTurning(benchmark::State& state) { StepField(state, Kind::Turning); }
void BM_BulletStepRamped(benchmark::State& state) { StepField(state, Kind::Ramped); }

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"live", "churned"})->ArgsProduct({StepSizes(), {0, 1}})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_BulletStepPlain)->Apply(Sizes);
BENCHMARK(BM_BulletStepEvents)->Apply(Sizes);
BENCHMARK(BM_BulletStepAccelerating)->Apply(Sizes);
BENCHMARK(BM_BulletStepTurning)->Apply(Sizes);
BENCHMARK(BM_BulletStepRamped)->Apply(Sizes);

// The bare reference loop itself, against its own figure taken apart.
void BM_ReferenceLoop(benchmark::State& state) {
  const int n = int(state.range(0));
  PlainBullets v(n);
  const BesideReference reference(n);
  LoopClock clock;
  for (auto _ : state) benchmark::DoNotOptimize(v.Step());
  Report(state, n, clock.NsPerIteration(state), reference.Ns());
}
BENCHMARK(BM_ReferenceLoop)->ArgsProduct({StepSizes()})->Unit(benchmark::kMillisecond);

// The event logic over plain structs: moved, counted and tested as the events do.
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
  const BesideReference reference(n);
  LoopClock clock;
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
  Report(state, n, clock.NsPerIteration(state), reference.Ns());
}
BENCHMARK(BM_EventsReferenceLoop)->ArgsProduct({StepSizes()})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
