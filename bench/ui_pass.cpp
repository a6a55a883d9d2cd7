// The UI's per-frame work for a busy screen: the replay-save list's twenty
// rows of six labels and a background each, plus raycasts against it. Each
// figure comes with x_ref, its ratio to a bare reference loop run in the same
// executable: writing the 140 quads' four corners from plain rectangles.
// The prepare pass runs still (nothing changed, so nothing is built) and
// with every graphic's tint changing each frame (everything built, as every
// frame was before graphics kept their geometry); a still pointer costs the
// hit signature, a moving one a raycast.
#include "engine/ui/ui_pass.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace eng;

// The cast holds because the object was created with a RectTransform as its transform.
RectTransform* Child(Transform* parent, const char* name, Vec2 size) {
  GameObject* go = GameObject::CreateWithTransform<RectTransform>(name);
  auto* rt = static_cast<RectTransform*>(go->GetTransform());
  rt->SetParent(parent, false);
  rt->SetSizeDelta(size);
  return rt;
}

// Each of the 20 rows has one Image and six Texts, which makes 20 * 7 = 140 graphics. The
// reference loop and the item counts repeat that 140, so change them together. Callers set up an
// EngineTestScope first.
void BuildList(Canvas*& canvasOut) {
  GameObject* c = GameObject::CreateWithTransform<RectTransform>("Canvas");
  c->AddComponent<CanvasScaler>();
  canvasOut = c->AddComponent<Canvas>();
  c->AddComponent<GraphicRaycaster>();
  RectTransform* holder = Child(c->GetTransform(), "itemHolder", {1000, 1800});
  auto* group = holder->GetGameObject()->AddComponent<VerticalLayoutGroup>();
  // Twenty rows of 80 with 19 gaps of 6 take 1714 units, which fits the holder's height of 1800.
  group->spacing = 6;
  for (int i = 1; i <= 20; ++i) {
    RectTransform* row = Child(holder, "item", {1000, 80});
    row->GetGameObject()->AddComponent<Image>();
    const char* texts[] = {"01", "Player", "26/12/30    12:34:56", "Velda", "Lunatic", "St06"};
    for (int k = 0; k < 6; ++k) {
      RectTransform* l = Child(row, "lb", {160, 70});
      // Labels sit at -420, -255 and so on up to 405. The step of 165 leaves 5 units between
      // labels 160 wide.
      l->SetAnchoredPosition({-420.0f + 165.0f * k, 0});
      auto* t = l->GetGameObject()->AddComponent<Text>();
      t->SetFontSize(30);
      // The first label gets the row number appended, so it differs from row to row: row 20 reads
      // "0120".
      t->SetText(std::string(texts[k]) + (k == 0 ? std::to_string(i) : ""));
    }
  }
}

// The bare reference, best of a few long runs, in ns per frame of 140 quads.
double ReferenceNs() {
  // The static is measured on the first call and reused for the rest of the process, so all rows
  // divide by the same figure. Callers fetch it before they create their LoopClock; otherwise that
  // first measurement would count as part of their loop.
  static const double ns = [] {
    std::vector<std::array<float, 4>> rects(140);
    // A rectangle is x, y, width, height. Number 3 is {3, 6, 160, 70}, and its corners come out as
    // (3, 6), (3, 76), (163, 76) and (163, 6).
    for (std::size_t i = 0; i < rects.size(); ++i) rects[i] = {float(i), float(i) * 2, 160, 70};
    std::vector<float> out(rects.size() * 8);
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
      // Many repetitions per clock reading make the cost of reading the clock negligible.
      const int reps = 20000;
      const auto t0 = std::chrono::steady_clock::now();
      for (int r = 0; r < reps; ++r) {
        for (std::size_t i = 0; i < rects.size(); ++i) {
          const auto& q = rects[i];
          float* o = &out[i * 8];
          o[0] = q[0];
          o[1] = q[1];
          o[2] = q[0];
          o[3] = q[1] + q[3];
          o[4] = q[0] + q[2];
          o[5] = q[1] + q[3];
          o[6] = q[0] + q[2];
          o[7] = q[1];
        }
        // Each repetition stores the same values. These two calls make the stores observable, so
        // the compiler cannot fold the repetitions into one.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
      }
      const auto t1 = std::chrono::steady_clock::now();
      // The minimum keeps the round least disturbed by other work on the machine.
      best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / reps);
    }
    return best;
  }();
  return ns;
}

// Wall time per iteration of the timed loop.
class LoopClock {
 public:
  // Timing starts at construction, so create the clock directly before the loop, after all setup.
  LoopClock() : t0_(std::chrono::steady_clock::now()) {}
  double NsPerIteration(const benchmark::State& state) const {
    const auto t1 = std::chrono::steady_clock::now();
    // The floor of 1 keeps a zero iteration count from dividing by zero.
    return std::chrono::duration<double, std::nano>(t1 - t0_).count() /
           double(std::max<benchmark::IterationCount>(1, state.iterations()));
  }

 private:
  std::chrono::steady_clock::time_point t0_;
};

// This runs the reference's corner writes as a benchmark of its own. It derives x and y from the
// index instead of loading them from a rectangle, so x_ref need not be exactly 1.
void BM_ReferenceLoop(benchmark::State& state) {
  const double reference = ReferenceNs();
  std::vector<float> out(140 * 8);
  LoopClock clock;
  for (auto _ : state) {
    for (std::size_t i = 0; i < 140; ++i) {
      float* o = &out[i * 8];
      const float x = float(i), y = float(i) * 2;
      o[0] = x;
      o[1] = y;
      o[2] = x;
      o[3] = y + 70;
      o[4] = x + 160;
      o[5] = y + 70;
      o[6] = x + 160;
      o[7] = y;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["x_ref"] = clock.NsPerIteration(state) / reference;
}
BENCHMARK(BM_ReferenceLoop);

void BM_UIPassPrepare(benchmark::State& state) {
  EngineTestScope engine;
  Canvas* canvas = nullptr;
  BuildList(canvas);
  UIPass::Get().Prepare();  // glyphs rasterised outside the loop
  const double reference = ReferenceNs();
  LoopClock clock;
  for (auto _ : state) {
    UIPass::Get().Prepare();
    benchmark::ClobberMemory();
  }
  state.counters["x_ref"] = clock.NsPerIteration(state) / reference;
  state.SetItemsProcessed(state.iterations() * 140);
}
BENCHMARK(BM_UIPassPrepare);

void BM_UIPassPrepareAllChanged(benchmark::State& state) {
  EngineTestScope engine;
  Canvas* canvas = nullptr;
  BuildList(canvas);
  UIPass::Get().Prepare();
  // The units are read after the first Prepare, and the pointers collected here stay usable
  // because the loop destroys no objects.
  std::vector<Graphic*> graphics;
  for (const UIPass::Unit& u : UIPass::Get().Units())
    graphics.insert(graphics.end(), u.graphics.begin(), u.graphics.end());
  const double reference = ReferenceNs();
  int n = 0;
  LoopClock clock;
  for (auto _ : state) {
    // The alpha alternates, 0.99 on the first frame and 1 on the second, so each tint differs from
    // the one before. A constant tint would stop being a change after one frame.
    const Color tint(1, 1, 1, (n++ & 1) ? 1.0f : 0.99f);
    for (Graphic* g : graphics) g->SetRendererColor(tint);
    UIPass::Get().Prepare();
    benchmark::ClobberMemory();
  }
  state.counters["x_ref"] = clock.NsPerIteration(state) / reference;
  state.SetItemsProcessed(state.iterations() * 140);
}
BENCHMARK(BM_UIPassPrepareAllChanged);

void BM_StillPointerSignature(benchmark::State& state) {
  EngineTestScope engine;
  Canvas* canvas = nullptr;
  BuildList(canvas);
  // Collecting once, before the clock starts, leaves the signature as the only timed work.
  UIPass::Get().Collect(true);
  const double reference = ReferenceNs();
  LoopClock clock;
  for (auto _ : state) benchmark::DoNotOptimize(UIPass::Get().HitSignature());
  state.counters["x_ref"] = clock.NsPerIteration(state) / reference;
}
BENCHMARK(BM_StillPointerSignature);

void BM_RaycastAll(benchmark::State& state) {
  EngineTestScope engine;
  Canvas* canvas = nullptr;
  BuildList(canvas);
  GameObject* esGo = GameObject::Create("EventSystem");
  auto* es = esGo->AddComponent<EventSystem>();
  UIPass::Get().Collect(true);
  PointerEventData data(es);
  // The vector lives outside the loop, so its storage can carry over between raycasts.
  std::vector<RaycastResult> hits;
  int n = 0;
  const double reference = ReferenceNs();
  LoopClock clock;
  for (auto _ : state) {
    // The pointer moves one unit per iteration, with y running from 40 to 919 before it wraps,
    // while x stays at 270.
    data.position = {270.0f, float(40 + (n++ % 880))};
    es->RaycastAll(data, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["x_ref"] = clock.NsPerIteration(state) / reference;
}
BENCHMARK(BM_RaycastAll);

}  // namespace
BENCHMARK_MAIN();
