// Cost of building one camera's sprite batch: submitting, sorting and
// writing the vertex stream, for a bullet-heavy frame.

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "engine/render/render_list.h"
#include "engine/render/sorting_layers.h"

namespace {

struct Scene {
  std::shared_ptr<eng::Texture> sheet =
      std::make_shared<eng::Texture>("sheet", 256, 256, std::vector<std::uint8_t>(256 * 256 * 4, 255));
  std::vector<eng::Sprite> sprites;
  eng::Material alpha{eng::Shader::Find("STG/Common/AlphaBlend"), "STGAlphaBlend"};
  eng::Material additive{eng::Shader::Find("STG/Common/Addtive"), "STGAddtive"};
  std::vector<eng::SpriteDraw> draws;

  explicit Scene(int n) {
    for (int i = 0; i < 16; ++i) sprites.emplace_back("s", sheet, eng::Rect{float(i * 16), 0, 16, 16});
    const int layers[4] = {eng::SortingLayers::IndexOf("bullet_highlight"),
                           eng::SortingLayers::IndexOf("bullet_normal"), eng::SortingLayers::IndexOf("bullet_normal2"),
                           eng::SortingLayers::IndexOf("enemy")};
    int orders[4] = {-32768, -32768, -32768, -32768};
    // Bullets arrive in pool order, not draw order: spread them over layers
    // and give each its layer's next order, as the game's counter does.
    std::uint32_t h = 12345;
    for (int i = 0; i < n; ++i) {
      h = h * 1664525u + 1013904223u;
      const int l = int(h >> 30);
      eng::SpriteDraw d;
      d.sprite = &sprites[(h >> 8) % sprites.size()];
      d.material = l == 0 ? &additive : &alpha;
      d.layer = layers[l];
      d.order = ++orders[l];
      const float x = float((h >> 4) % 384) - 192, y = float((h >> 12) % 448) - 224;
      d.world = glm::rotate(glm::translate(eng::Mat4(1.0f), eng::Vec3(x, y, 0)), float(i) * 0.01f, eng::Vec3(0, 0, 1));
      draws.push_back(d);
    }
  }
};

void BM_SpriteBatch(benchmark::State& state) {
  const int n = int(state.range(0));
  Scene scene(n);
  eng::RenderList list;
  for (auto _ : state) {
    list.Clear();
    for (const auto& d : scene.draws) list.AddSprite(d);
    list.Build();
    benchmark::DoNotOptimize(list.Vertices().data());
  }
  state.counters["draw_calls"] = double(list.Batches().size());
  // Seconds per sprite; the console shows it with an SI prefix ("49.3n" is 49.3 ns).
  state.counters["time_per_sprite"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_SpriteBatch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
