// The generated sheets as the game reads them: every sheet loads cleanly, no
// two sprites share pixels, and the sprites other code names have the size
// and pivot the catalogue (docs/assets.md) promises.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSprites = fs::path(QV_SOURCE_DIR) / "assets" / "Sprites";

std::vector<fs::path> SheetFiles() {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(kSprites))
    if (e.path().extension() == ".json") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ArtSheets, EverySheetLoadsWithAllItsSpritesAndNoOverlap) {
  const auto files = SheetFiles();
  ASSERT_GE(files.size(), 20u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file);
    const nlohmann::json j = nlohmann::json::parse(in);
    eng::LogCapture log(eng::LogLevel::Warning);
    auto sheet = eng::SpriteSheet::Load(file.string());
    ASSERT_TRUE(sheet);
    // A skipped entry (bad rect, repeated name) is logged and missing from the sheet.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning) + log.Count(eng::LogLevel::Error), 0);
    ASSERT_EQ(sheet->Sprites().size(), j["sprites"].size());
    // Packed cells never share a pixel, or one sprite would bleed into another.
    const auto& sprites = j["sprites"];
    for (std::size_t a = 0; a < sprites.size(); ++a) {
      const auto& ra = sprites[a]["rect"];
      for (std::size_t b = a + 1; b < sprites.size(); ++b) {
        const auto& rb = sprites[b]["rect"];
        const bool apart = int(ra[0]) + int(ra[2]) <= int(rb[0]) || int(rb[0]) + int(rb[2]) <= int(ra[0]) ||
                           int(ra[1]) + int(ra[3]) <= int(rb[1]) || int(rb[1]) + int(rb[3]) <= int(ra[1]);
        EXPECT_TRUE(apart) << sprites[a]["name"] << " overlaps " << sprites[b]["name"];
      }
    }
  }
}

struct Expect {
  const char* sheet;
  const char* sprite;
  float w, h;  // world units (play field) or canvas pixels (UI)
  float pivotX, pivotY;
};

TEST(ArtSheets, NamedSpritesHaveTheirCataloguedSizeAndPivot) {
  const Expect table[] = {
      {"Player/planes", "velda_idle_0", 32, 48, 0.5f, 0.5f},
      {"Player/planes", "wenla_right_1", 32, 48, 0.5f, 0.5f},
      {"Player/options", "taskel_option", 16, 16, 0.5f, 0.5f},
      {"Player/shots", "taskel_laser", 16, 64, 0.5f, 0.0f},
      {"Enemy/enemies", "fairy_red_2", 32, 32, 0.5f, 0.5f},
      {"Enemy/enemies", "fairy_big_0", 48, 48, 0.5f, 0.5f},
      {"Boss/oyla", "oyla_attack_1", 64, 96, 0.5f, 0.5f},
      {"Enemy/st02", "owl_move_1", 48, 48, 0.5f, 0.5f},
      {"Enemy/st02", "moth_2", 24, 24, 0.5f, 0.5f},
      {"Enemy/st03", "jelly_3", 32, 32, 0.5f, 0.5f},
      {"Enemy/st03", "lily_2", 40, 40, 0.5f, 0.5f},
      {"Enemy/st04", "foxfire_move_1", 24, 24, 0.5f, 0.5f},
      {"Enemy/st04", "mask_3", 40, 40, 0.5f, 0.5f},
      {"Enemy/st05", "lantern_move_1", 24, 24, 0.5f, 0.5f},
      {"Enemy/st05", "warden_2", 48, 48, 0.5f, 0.5f},
      {"Enemy/st06", "seraph_move_1", 32, 32, 0.5f, 0.5f},
      {"Enemy/st06", "halo_move_3", 40, 40, 0.5f, 0.5f},
      {"Enemy/ex", "crane_2", 32, 32, 0.5f, 0.5f},
      {"Enemy/ex", "hazemoth_move_1", 32, 32, 0.5f, 0.5f},
      {"Boss/havil_wings", "havil_wings_0", 144, 112, 0.5f, 0.5f},
      {"Boss/havil_wings", "havil_wings_3", 144, 112, 0.5f, 0.5f},
      {"Portraits/oyla", "oyla_surprised", 480, 720, 0.5f, 0.0f},
      {"Portraits/pirell", "pirell_smile", 480, 720, 0.5f, 0.0f},
      {"Lasers/lasers", "line_5", 64, 64, 0.5f, 0.0f},
      {"Lasers/lasers", "segment_0", 16, 64, 0.5f, 1.0f},
      {"Items/items", "item_star_blue", 20, 20, 0.5f, 0.5f},
      {"Effects/circles", "magic_circle", 128, 128, 0.5f, 0.5f},
      {"UI/bossbar", "boss_marker", 120, 40, 0.5f, 0.0f},
      {"UI/hud", "life_4", 52, 52, 0.5f, 0.5f},
      {"UI/touch", "btn_z", 200, 200, 0.5f, 0.5f},
  };
  for (const Expect& e : table) {
    SCOPED_TRACE(std::string(e.sheet) + " " + e.sprite);
    auto sheet = eng::SpriteSheet::Load((kSprites / (std::string(e.sheet) + ".json")).string());
    ASSERT_TRUE(sheet);
    auto sprite = sheet->Find(e.sprite);
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->Size().x, e.w);
    EXPECT_FLOAT_EQ(sprite->Size().y, e.h);
    EXPECT_EQ(sprite->Pivot(), eng::Vec2(e.pivotX, e.pivotY));
  }
}

// The stage scripts' boss animators, the dialogs and the cut-ins name these
// frames; every boss has the same set at the same size, so one animator
// layout fits them all.
TEST(ArtSheets, EveryBossAndPortraitSheetHasTheWholeFrameSet) {
  const char* bosses[] = {"oyla", "mivo", "drusa", "talvin", "fennix", "zelpa", "havil", "odra"};
  std::vector<std::string> frames;
  for (int i = 0; i < 4; ++i) frames.push_back("idle_" + std::to_string(i));
  for (const char* f : {"move_left_0", "move_left_1", "move_right_0", "move_right_1", "attack_0", "attack_1"})
    frames.push_back(f);
  for (const char* boss : bosses) {
    SCOPED_TRACE(boss);
    const std::string name = boss;
    auto body = eng::SpriteSheet::Load((kSprites / "Boss" / (name + ".json")).string());
    auto bust = eng::SpriteSheet::Load((kSprites / "Portraits" / (name + ".json")).string());
    ASSERT_TRUE(body && bust);
    for (const std::string& f : frames) {
      auto sprite = body->Find(name + "_" + f);
      ASSERT_TRUE(sprite) << f;
      EXPECT_EQ(sprite->Size(), eng::Vec2(64, 96)) << f;
      EXPECT_EQ(sprite->Pivot(), eng::Vec2(0.5f, 0.5f)) << f;
    }
    for (const char* face : {"normal", "smile", "angry", "surprised"}) {
      auto sprite = bust->Find(name + "_" + face);
      ASSERT_TRUE(sprite) << face;
      EXPECT_EQ(sprite->Size(), eng::Vec2(480, 720)) << face;
      EXPECT_EQ(sprite->Pivot(), eng::Vec2(0.5f, 0.0f)) << face;
    }
  }
}

// A part drawn past its cell is cut off square on screen: a leaning frame
// carries a halberd or a tail sideways, a bobbing one a crest upwards, a
// beating wing its tip. Only the faint end of an aura may reach a cell's
// edge. (The sheets of stages 2 and 3 lean some move frames out of their
// cells and are not listed.)
TEST(ArtSheets, FramesFromStageFourOnStayInsideTheirCells) {
  for (const char* name : {"Boss/fennix", "Boss/zelpa", "Boss/havil", "Boss/havil_wings", "Boss/odra", "Enemy/st04",
                           "Enemy/st05", "Enemy/st06", "Enemy/ex"}) {
    SCOPED_TRACE(name);
    auto sheet = eng::SpriteSheet::Load((kSprites / (std::string(name) + ".json")).string());
    ASSERT_TRUE(sheet);
    for (const auto& sprite : sheet->Sprites()) {
      const auto& tex = sprite->GetTexture();
      ASSERT_TRUE(tex && tex->KeepPixels());
      const eng::Rect r = sprite->TextureRect();
      const int x0 = int(r.x), y0 = int(r.y), x1 = int(r.x + r.width) - 1, y1 = int(r.y + r.height) - 1;
      float most = 0;
      for (int x = x0; x <= x1; ++x) most = std::max({most, tex->GetPixel(x, y0).a, tex->GetPixel(x, y1).a});
      for (int y = y0; y <= y1; ++y) most = std::max({most, tex->GetPixel(x0, y).a, tex->GetPixel(x1, y).a});
      EXPECT_LE(most, 0.15f) << sprite->Name();
    }
  }
}

// Havil's wings are a sprite of their own placed on her centre: each frame
// must spread both sides alike about the cell's middle column, or they sit
// askew behind her as they beat.
TEST(ArtSheets, HavilsWingsSpreadEvenlyAboutHerCentreInEveryFrame) {
  auto sheet = eng::SpriteSheet::Load((kSprites / "Boss" / "havil_wings.json").string());
  ASSERT_TRUE(sheet);
  for (int i = 0; i < 4; ++i) {
    auto sprite = sheet->Find("havil_wings_" + std::to_string(i));
    ASSERT_TRUE(sprite) << i;
    const auto& tex = sprite->GetTexture();
    ASSERT_TRUE(tex && tex->KeepPixels());
    const eng::Rect r = sprite->TextureRect();
    const int x0 = int(r.x), y0 = int(r.y), w = int(r.width), h = int(r.height);
    double drawn = 0, uneven = 0;
    for (int y = y0; y < y0 + h; ++y) {
      for (int dx = 0; dx < w / 2; ++dx) {
        const float a = tex->GetPixel(x0 + dx, y).a, b = tex->GetPixel(x0 + w - 1 - dx, y).a;
        drawn += a + b;
        uneven += std::abs(a - b);
      }
    }
    ASSERT_GT(drawn, 0.1 * w * h) << i << ": hardly drawn";
    EXPECT_LT(uneven / drawn, 0.01) << i;
  }
}

TEST(ArtSheets, BentLaserTexturesAreAsHighAsTheBeamIsWide) {
  for (int c = 0; c < 8; ++c) {
    auto t = eng::Texture::LoadPng((kSprites / "Lasers" / ("bent_" + std::to_string(c) + ".png")).string());
    ASSERT_TRUE(t) << c;
    EXPECT_EQ(t->Height(), 16);
    // Even along the trail: the first and last columns match row by row.
    for (int y = 0; y < t->Height(); ++y) {
      const eng::Color a = t->GetPixel(0, y), b = t->GetPixel(t->Width() - 1, y);
      EXPECT_NEAR(a.a, b.a, 1e-6f) << c << " row " << y;
      EXPECT_NEAR(a.r, b.r, 1e-6f) << c << " row " << y;
    }
  }
}

}  // namespace
