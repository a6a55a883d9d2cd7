// One full player volley at power 4: the main shot and every option's shots
// of each character's plane, fired from the pools, handed back, and one step
// of the object controller to compact its lists. Beside it a bare loop that
// writes as many positions and angles into a fixed array, as the floor. The
// counter "allocs_per_volley" counts heap allocations inside the timed loop,
// so a volley that allocates shows at once.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "actors/my_bullet_object.h"
#include "actors/my_plane_common_base.h"
#include "engine/log.h"
#include "stg/player_status.h"
#include "tests/flow/play/play_rig.h"

namespace {

std::atomic<long> g_allocs{0};

}  // namespace

void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The library's temporary buffers come from the nothrow form: it must take
// the same heap as the deletes below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace qv;

struct VolleyRig : PlayRig {
  explicit VolleyRig(PlayerCharacter who, bool focused) {
    eng::Log::SetMinLevel(eng::LogLevel::Error);
    GameContext::moveControl = MoveControlType::Keyboard;
    PlayerStatus::power = 400;
    plane = dynamic_cast<MyPlaneCommonBase*>(LoadAndCreatePlane(who, {0, -160, 0}));
    if (plane) plane->Spawn();
    // The plane reads the focus key in every step.
    GameInput::keyShift.Latch(focused);
  }
  ~VolleyRig() {
    GameInput::keyShift.Clear();
    PlayerStatus::power = 100;
    eng::Log::SetMinLevel(eng::LogLevel::Debug);
  }
  // The shots back to their pools, as the cull would, and one step with
  // nothing else alive so the lists compact.
  int ReturnShots() {
    const int n = Controller().playerBulletList.liveCount;
    Controller().ReleaseAllPlayerBullets();
    Step();
    return n;
  }
  MyPlaneCommonBase* plane = nullptr;
};

void BM_PlayerVolley(benchmark::State& state) {
  const auto who = static_cast<PlayerCharacter>(state.range(0));
  VolleyRig rig(who, state.range(1) != 0);
  if (!rig.plane) {
    state.SkipWithError("the plane did not load");
    return;
  }
  // Warm the pools and the lists up first.
  int shots = 0;
  for (int i = 0; i < 4; ++i) {
    rig.plane->FireMainShot();
    rig.plane->FireOptions();
    shots = rig.ReturnShots();
  }
  const long before = g_allocs.load();
  for (auto _ : state) {
    rig.plane->FireMainShot();
    rig.plane->FireOptions();
    benchmark::DoNotOptimize(rig.ReturnShots());
  }
  state.counters["allocs_per_volley"] =
      static_cast<double>(g_allocs.load() - before) / static_cast<double>(state.iterations());
  state.counters["shots"] = shots;
  state.SetItemsProcessed(state.iterations() * shots);
}
// Velda, Taskel, Pirell, Wenla; unfocused and focused.
BENCHMARK(BM_PlayerVolley)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

// The floor: 62 shots (Wenla's widest volley) placed and aimed in an array.
void BM_ReferenceVolleyWrite(benchmark::State& state) {
  struct Shot {
    float x, y, angle, speed;
  };
  std::array<Shot, 62> shots{};
  float c = -90.0f;
  for (auto _ : state) {
    for (std::size_t i = 0; i < shots.size(); ++i) {
      const float a = c - 60.0f + 120.0f / 14.0f * static_cast<float>(i % 15);
      shots[i] = {std::cos(a) * 10.0f, std::sin(a) * 10.0f - 160.0f, a, 12.0f};
    }
    benchmark::DoNotOptimize(shots.data());
    benchmark::ClobberMemory();
    c += 0.001f;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(shots.size()));
}
BENCHMARK(BM_ReferenceVolleyWrite);

}  // namespace

BENCHMARK_MAIN();
