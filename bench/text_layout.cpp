// Text layout of the labels that change every frame or step: a dialog line
// being typed, the HUD score, and a bonus number animated through a modifier.
#include "engine/ui/text_layout.h"

#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/font.h"
#include "engine/ui/number_format.h"
#include "engine/ui/text_mesh.h"

namespace {

eng::TextSettings DialogSettings() {
  eng::TextSettings s;
  s.font = eng::Font::Default();
  s.fontSize = 30;
  s.rect = {0, 0, 900, 200};
  return s;
}

const std::string kDialogLine =
    "It\u00A0seems\u00A0the\u00A0barrier\u00A0has\u00A0weakened\u00A0again.\u00A0你们又来了吗？"
    "这一次可不会让你们轻易通过。\u00A0<color=#ff8080>Ready?</color>";

void BM_LayoutDialogLine(benchmark::State& state) {
  auto s = DialogSettings();
  eng::LayoutText(kDialogLine, s);  // glyphs rasterised outside the loop
  int n = 0;
  for (auto _ : state) {
    s.maxVisibleCharacters = n++ % 90;
    benchmark::DoNotOptimize(eng::LayoutText(kDialogLine, s));
  }
}
BENCHMARK(BM_LayoutDialogLine);

void BM_ScoreText(benchmark::State& state) {
  auto s = DialogSettings();
  s.rect = {0, 0, 400, 40};
  std::int64_t score = 12345670;
  for (auto _ : state) {
    score += 1000;
    std::string text = eng::NumberFormat::Grouped(score + 10000000000LL).substr(1);
    benchmark::DoNotOptimize(eng::LayoutText(text, s));
  }
}
BENCHMARK(BM_ScoreText);

void BM_BonusNumberModifier(benchmark::State& state) {
  eng::TextMesh mesh(DialogSettings());
  mesh.SetText("5120000");
  float t = 0;
  mesh.AddModifier([&t](std::vector<eng::TextQuad>& quads, const eng::TextLayout&) {
    for (size_t k = 0; k < quads.size(); ++k)
      for (auto& v : quads[k].v) v.position.y += t * static_cast<float>(k);
  });
  for (auto _ : state) {
    t += 0.01f;
    mesh.SetVerticesDirty();
    benchmark::DoNotOptimize(mesh.Quads().data());
  }
}
BENCHMARK(BM_BonusNumberModifier);

void BM_RasteriseIdeographs(benchmark::State& state) {
  // Fresh glyphs: what the first show of a spell card title or a dialog costs.
  auto font = eng::Font::LoadFile(eng::Font::DefaultFontPaths().front());
  char32_t c = 0x4E00;
  int size = 24;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&font->GetGlyph(c, size));
    if (++c == 0x9FA5) c = 0x4E00, ++size;
  }
}
BENCHMARK(BM_RasteriseIdeographs);

}  // namespace

BENCHMARK_MAIN();
