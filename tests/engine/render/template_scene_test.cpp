// A scene built from an object template (sprites of a sheet on several
// layers, both shared blend modes, a camera) draws in layer-then-order order:
// the null backend records the batches, the GL path shows the pixels.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/app.h"
#include "engine/render/null_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/testing.h"
#include "tests/engine/gl_test_support.h"

namespace {

namespace fs = std::filesystem;
using eng::Color;

// Created in this order on purpose: the background comes last but draws
// first, and the orange square is listed before the purple one it covers.
const char* kSceneTemplate = R"({
  "$type": "ObjectTemplate",
  "root": {
    "name": "TestScene",
    "children": [
      {"name": "Main Camera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "fields": {"main": true,
         "view": {"orthographicSize": 32, "backgroundColor": [0, 0, 0, 1]}}}]},
      {"name": "Red", "position": [-20, 0, 0], "scale": [2, 2, 1],
       "components": [{"type": "SpriteRenderer", "fields": {"sheet": "Sprites/placeholder_generic", "sprite": "white",
         "color": [1, 0, 0, 1], "sortingLayer": "enemy", "shader": "STG/Common/AlphaBlend"}}]},
      {"name": "Green", "position": [-12, 0, 0], "scale": [2, 2, 1],
       "components": [{"type": "SpriteRenderer", "fields": {"sheet": "Sprites/placeholder_generic", "sprite": "white",
         "color": [0, 1, 0, 1], "sortingLayer": "bullet_highlight", "shader": "STG/Common/Addtive"}}]},
      {"name": "Orange", "position": [22, 0, 0], "scale": [2, 2, 1],
       "components": [{"type": "SpriteRenderer", "fields": {"sheet": "Sprites/placeholder_generic", "sprite": "white",
         "color": [1, 0.5, 0, 1], "sortingLayer": "enemy", "sortingOrder": 2, "shader": "STG/Common/AlphaBlend"}}]},
      {"name": "Purple", "position": [16, 0, 0], "scale": [2, 2, 1],
       "components": [{"type": "SpriteRenderer", "fields": {"sheet": "Sprites/placeholder_generic", "sprite": "white",
         "color": [0.5, 0, 1, 1], "sortingLayer": "enemy", "sortingOrder": 1, "shader": "STG/Common/AlphaBlend"}}]},
      {"name": "Background", "scale": [10, 6, 1],
       "components": [{"type": "SpriteRenderer", "fields": {"sheet": "Sprites/placeholder_generic", "sprite": "white",
         "color": [0, 0, 1, 1], "sortingLayer": "bg_normal", "shader": "STG/Common/AlphaBlend"}}]}
    ]
  }
})";

// A resource folder with the placeholder sheet and the scene template.
struct TemplateAssets {
  // The process id keeps test programs that run at the same time out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("qv_template_scene_" + std::to_string(::getpid()));
  TemplateAssets() {
    fs::create_directories(root / "Sprites");
    fs::create_directories(root / "Prefabs");
    // The sheet is a JSON file plus its image. Overwriting lets a folder left by an earlier run be
    // reused.
    for (const char* f : {"placeholder_generic.json", "placeholder_generic.png"})
      fs::copy_file(fs::path(QV_SOURCE_DIR) / "assets" / "Sprites" / f, root / "Sprites" / f,
                    fs::copy_options::overwrite_existing);
    // The unnamed stream is closed at the end of the statement, so the whole template is on disk
    // before anything loads it.
    std::ofstream(root / "Prefabs" / "test_scene.json") << kSceneTemplate;
    eng::Resources::SetRoot(root);
    eng::ObjectTemplate::Install();
  }
  // Empties the cache and resets the root before the folder goes, so later tests do not meet
  // resources from this one.
  ~TemplateAssets() {
    eng::Resources::Clear();
    eng::Resources::SetRoot({});
    fs::remove_all(root);
  }
};

// Returns null when the template fails to load. Callers assert on it, so a bad template is not
// mistaken for a drawing fault.
eng::GameObject* InstantiateScene() {
  auto tmpl = eng::Resources::Load<eng::ObjectTemplate>("Prefabs/test_scene");
  return tmpl ? tmpl->Instantiate() : nullptr;
}

TEST(TemplateScene, NullBackendDrawsLayersThenOrdersInTwoBatches) {
  eng::EngineTestScope engine;
  TemplateAssets assets;
  auto backend = std::make_unique<eng::NullBackend>();
  // Kept because the renderer takes ownership of the backend; this pointer and draws are for use
  // before SetBackend(nullptr) below.
  eng::NullBackend* null = backend.get();
  eng::Renderer::Instance().SetBackend(std::move(backend));
  ASSERT_NE(InstantiateScene(), nullptr);
  engine.Frame();

  const auto& draws = null->Draws();
  ASSERT_EQ(draws.size(), 2u);
  // Every alpha-blended square of one sheet is one draw call, from the
  // background layer up to the enemy layer; the additive one follows.
  EXPECT_EQ(draws[0].shader, "STG/Common/AlphaBlend");
  // These are Background, Red, Purple and Orange. Green has the other shader and a later layer, so
  // it does not split them.
  EXPECT_EQ(draws[0].itemCount, 4u);
  EXPECT_EQ(draws[0].firstLayer, eng::SortingLayers::IndexOf("bg_normal"));
  EXPECT_EQ(draws[0].lastLayer, eng::SortingLayers::IndexOf("enemy"));
  // Order 2 is Orange's, which makes it the last item although the template lists it before Purple
  // at order 1.
  EXPECT_EQ(draws[0].lastOrder, 2);
  EXPECT_EQ(draws[1].shader, "STG/Common/Addtive");
  EXPECT_EQ(draws[1].firstLayer, eng::SortingLayers::IndexOf("bullet_highlight"));
  eng::Renderer::Instance().SetBackend(nullptr);
}

TEST(TemplateScene, GlPixelsShowTheSameOrder) {
  eng::testing::EngineWindowScope window(96, 64);
  if (!window.Ok()) GTEST_SKIP() << window.Error();
  {
    // Lives in an inner block so that its destructor clears the resource cache while the window
    // still exists.
    TemplateAssets assets;
    ASSERT_NE(InstantiateScene(), nullptr);
    const fs::path file = assets.root / "template_scene.png";
    // Has to be asked for before the frame runs; the file is expected on disk as soon as RunFrame
    // returns.
    eng::Renderer::Instance().RequestScreenshot(file.string());
    eng::Engine::RunFrame();
    auto shot = eng::Texture::LoadPng(file.string());
    ASSERT_TRUE(shot);
    // World x -48..48, y -32..32 over 96 x 64 pixels.
    auto at = [&](int x, int y) { return shot->GetPixel(x + 48, y + 32); };
    auto near = [](Color got, Color want) {
      // One 8-bit step is 1/255, so 4/255 (about 0.016) absorbs rounding such as 0.5 stored as
      // 128/255 = 0.502, yet still tells the probe colours apart. Alpha is not compared.
      const float tol = 4.0f / 255.0f;
      return std::abs(got.r - want.r) < tol && std::abs(got.g - want.g) < tol && std::abs(got.b - want.b) < tol;
    };
    // Overlaps are probed midway between two centres: x = -16 is 4 from both Red at -20 and Green
    // at -12, and x = 19 is 3 from both Purple at 16 and Orange at 22. Adding green to red gives
    // (1, 1, 0), and adding it to the blue background gives (0, 1, 1).
    struct Probe {
      int x, y;
      Color want;
      const char* what;
    } probes[] = {
        {-24, 0, {1, 0, 0}, "red over the background"},
        {-16, 0, {1, 1, 0}, "additive green over red"},
        {-8, 0, {0, 1, 1}, "additive green over the background"},
        {11, 0, {0.5f, 0, 1}, "purple (order 1)"},
        {19, 0, {1, 0.5f, 0}, "orange (order 2) over purple"},
        {0, 20, {0, 0, 1}, "background layer under everything, though made last"},
        {0, 29, {0, 0, 0}, "the camera's clear colour"},
    };
    for (const auto& p : probes) {
      Color got = at(p.x, p.y);
      // A miss does not stop the loop, so one run reports every wrong probe.
      EXPECT_TRUE(near(got, p.want)) << p.what << ": got " << got.r << "," << got.g << "," << got.b;
    }
  }
}

}  // namespace
