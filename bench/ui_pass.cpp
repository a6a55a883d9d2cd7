// The UI's per-frame work for a busy screen: the replay-save list's twenty
// rows of six labels and a background each, plus raycasts against it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_pass.h"

namespace {

using namespace eng;

RectTransform* Child(Transform* parent, const char* name, Vec2 size) {
  GameObject* go = GameObject::CreateWithTransform<RectTransform>(name);
  auto* rt = static_cast<RectTransform*>(go->GetTransform());
  rt->SetParent(parent, false);
  rt->SetSizeDelta(size);
  return rt;
}

void BuildList(Canvas*& canvasOut) {
  GameObject* c = GameObject::CreateWithTransform<RectTransform>("Canvas");
  c->AddComponent<CanvasScaler>();
  canvasOut = c->AddComponent<Canvas>();
  c->AddComponent<GraphicRaycaster>();
  RectTransform* holder = Child(c->GetTransform(), "itemHolder", {1000, 1800});
  auto* group = holder->GetGameObject()->AddComponent<VerticalLayoutGroup>();
  group->spacing = 6;
  for (int i = 1; i <= 20; ++i) {
    RectTransform* row = Child(holder, "item", {1000, 80});
    row->GetGameObject()->AddComponent<Image>();
    const char* texts[] = {"01", "Player", "26/12/30    12:34:56", "Velda", "Lunatic", "St06"};
    for (int k = 0; k < 6; ++k) {
      RectTransform* l = Child(row, "lb", {160, 70});
      l->SetAnchoredPosition({-420.0f + 165.0f * k, 0});
      auto* t = l->GetGameObject()->AddComponent<Text>();
      t->SetFontSize(30);
      t->SetText(std::string(texts[k]) + (k == 0 ? std::to_string(i) : ""));
    }
  }
}

void BM_UIPassPrepare(benchmark::State& state) {
  EngineTestScope engine;
  Canvas* canvas = nullptr;
  BuildList(canvas);
  UIPass::Get().Prepare();  // glyphs rasterised outside the loop
  for (auto _ : state) {
    UIPass::Get().Prepare();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 140);
}
BENCHMARK(BM_UIPassPrepare);

void BM_RaycastAll(benchmark::State& state) {
  EngineTestScope engine;
  Canvas* canvas = nullptr;
  BuildList(canvas);
  GameObject* esGo = GameObject::Create("EventSystem");
  auto* es = esGo->AddComponent<EventSystem>();
  UIPass::Get().Collect(true);
  PointerEventData data(es);
  std::vector<RaycastResult> hits;
  int n = 0;
  for (auto _ : state) {
    data.position = {270.0f, float(40 + (n++ % 880))};
    es->RaycastAll(data, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_RaycastAll);

}  // namespace
BENCHMARK_MAIN();
