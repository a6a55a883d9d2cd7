#pragma once
// The bare reference of the bullet benchmarks: a struct-of-arrays loop that
// moves, culls and circle-tests plain bullets against one point, and the
// timing that reports a benchmark's figure as a ratio to it ("x_ref"),
// measured in the same executable. Both sides are timed in this thread's CPU
// time, so a ratio holds while other work shares the machine.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace qv::bench {

// CPU time of the calling thread, as a steady clock: time spent waiting for
// the processor while others run does not count.
struct ThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ThreadCpuClock>;
  static constexpr bool is_steady = true;
  static time_point now() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec));
  }
};

using Clock = ThreadCpuClock;

// The smoke run with the tests (QV_BENCH_SMOKE set) takes the smallest size
// in place of a large one, and the smallest of the step sizes alone.
inline bool Smoke() { return std::getenv("QV_BENCH_SMOKE") != nullptr; }
inline int Size(int n) { return Smoke() ? std::min(n, 1000) : n; }
inline std::vector<std::int64_t> StepSizes() {
  return Smoke() ? std::vector<std::int64_t>{1000} : std::vector<std::int64_t>{1000, 10000, 100000};
}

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

// One step of the bare loop over n bullets, in ns: the fastest of several
// runs, measured when asked.
inline double ReferenceStepNs(int n) {
  PlainBullets v(n);
  // Warm and long enough to match the reference benchmark's own steady
  // figure: a cold, short reference flattered every ratio.
  for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(v.Step());
  const int calls = Smoke() ? 3 : std::max(10, 10000000 / std::max(n, 1));
  return BestNs(calls, [&] { benchmark::DoNotOptimize(v.Step()); });
}

// The bare loop measured beside a row, right before and right after its
// timed loop, so the ratio compares the two under the same load (one figure
// per process drifted by up to two times on a shared machine).
class BesideReference {
 public:
  explicit BesideReference(int n) : n_(n), before_(ReferenceStepNs(n)) {}
  double Ns() const { return std::min(before_, ReferenceStepNs(n_)); }

 private:
  int n_;
  double before_;
};

// CPU time of the timed loop, for the ratio to the reference.
struct LoopClock {
  Clock::time_point start = Clock::now();
  double NsPerIteration(const benchmark::State& state) const {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / double(state.iterations());
  }
};

// ns per bullet, and the ratio to the bare loop over as many bullets.
inline void Report(benchmark::State& state, int n, double nsPerIteration, double referenceNsPerIteration) {
  state.counters["ns_per_item"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["x_ref"] = nsPerIteration / referenceNsPerIteration;
  state.SetItemsProcessed(state.iterations() * n);
}

// A third of the bullets despawned and fired again (fire(i) gives the new
// one), in shuffled order, then a step, several times: list order and pool
// order part.
template <class Bullet, class Fire, class Step>
void Churn(std::vector<Bullet*>& bullets, int rounds, Fire&& fire, Step&& step) {
  std::mt19937 rng(7);
  for (int round = 0; round < rounds; ++round) {
    std::shuffle(bullets.begin(), bullets.end(), rng);
    const std::size_t third = bullets.size() / 3;
    for (std::size_t i = 0; i < third; ++i) {
      bullets[i]->Despawn();
      bullets[i]->Recycle();
    }
    std::shuffle(bullets.begin(), bullets.begin() + std::ptrdiff_t(third), rng);
    for (std::size_t i = 0; i < third; ++i) bullets[i] = fire(int(i));
    step();
  }
}

}  // namespace qv::bench
