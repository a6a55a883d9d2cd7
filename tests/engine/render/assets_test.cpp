/*
 * Checks how pictures, sprites, sheets and materials are loaded, shared and let go, without a
 * graphics device. Textures are generated in memory, saved as PNG files in a scratch folder and
 * read back, so most expected values follow from the generator. Upload plays the backend's part,
 * which is what makes a file-backed texture drop its pixels. Sprite and sheet tests build on those
 * textures, and the last tests cover material values, per-renderer overrides and the global shader
 * state. Log captures count the errors and warnings that go with each refused input.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace {

namespace fs = std::filesystem;

// Gives a folder per test under QV_DATA_ROOT, or under the system's temp folder when that is
// unset. The folder is created but not emptied, so files of an earlier run may still be there, and
// a test that relies on a path being absent must remove it first.
fs::path TempDir(const char* name) {
  const char* root = std::getenv("QV_DATA_ROOT");
  fs::path dir = fs::path(root ? root : fs::temp_directory_path().string()) / "render_tests" / name;
  fs::create_directories(dir);
  return dir;
}

// Fills a gradient: red grows with x, green with y, blue is 0.5 and alpha 1, so pixels at
// different places differ and a flipped or shifted picture is noticed. In a 5 x 3 texture, pixel
// (4, 2) is (1, 1, 0.5, 1). Both sides must be at least 2, since the colours divide by w - 1 and h
// - 1.
std::shared_ptr<eng::Texture> Checker(int w, int h) {
  auto t = std::make_shared<eng::Texture>("checker", w, h, std::vector<std::uint8_t>(std::size_t(w * h * 4), 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->SetPixel(x, y, eng::Color(float(x) / float(w - 1), float(y) / float(h - 1), 0.5f, 1));
  return t;
}

TEST(Texture, PngRoundTripKeepsBottomLeftOrigin) {
  auto t = Checker(5, 3);
  t->SetPixel(0, 0, eng::Color(1, 0, 0, 1));     // bottom-left
  t->SetPixel(4, 2, eng::Color(0, 0, 1, 0.5f));  // top-right
  const fs::path file = TempDir("png") / "round.png";
  ASSERT_TRUE(t->SavePng(file.string()));
  // Saving goes through a temp file, which must be gone once the picture has its final name.
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  auto back = eng::Texture::LoadPng(file.string());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 5);
  EXPECT_EQ(back->Height(), 3);
  EXPECT_EQ(back->Pixels(), t->Pixels());
  EXPECT_EQ(back->GetPixel(0, 0), eng::Color(1, 0, 0, 1));
  // Reading outside the picture gives a clear colour; it neither wraps round nor clamps to the
  // edge.
  EXPECT_EQ(back->GetPixel(-1, 0), eng::Color::Clear());
}

TEST(Texture, UnreadableFilesGiveNullAndALogLine) {
  const fs::path dir = TempDir("badpng");
  std::ofstream(dir / "junk.png") << "not a png at all";
  // A header claiming 20000 x 1000 pixels, and nothing after it.
  const std::uint8_t huge[] = {0x89, 'P',  'N',  'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                               0,    0x4E, 0x20, 0,   0,    0x03, 0xE8, 8,    6, 0, 0, 0,  0,   0,   0,   0};
  eng::LogCapture cap;
  EXPECT_EQ(eng::Texture::LoadPng((dir / "junk.png").string()), nullptr);
  EXPECT_EQ(eng::Texture::LoadPng((dir / "missing.png").string()), nullptr);
  // The width bytes 0x4E20 are 20000, over the limit of 16384, while the height 0x03E8 is 1000 and
  // within it. One side too large is enough to be refused, and the message shows it was the size
  // and not the missing data that decided.
  EXPECT_EQ(eng::Texture::LoadPngFromMemory(huge, "huge"), nullptr);
  EXPECT_TRUE(cap.Contains("larger than 16384"));
  // One error for each of the three failed loads.
  EXPECT_EQ(cap.Count(eng::LogLevel::Error), 3);
}

TEST(Texture, WritingIntoAMissingFolderCreatesIt) {
  const fs::path file = TempDir("nested") / "a" / "b" / "shot.png";
  // Removes the "b" folder of an earlier run, so that the save has to create it this time.
  fs::remove_all(file.parent_path());
  EXPECT_TRUE(Checker(2, 2)->SavePng(file.string()));
  EXPECT_TRUE(fs::exists(file));
}

// What a backend does with a texture: takes its pixels, then says it is done.
std::vector<std::uint8_t> Upload(const eng::Texture& t) {
  const std::vector<std::uint8_t>* px = t.PixelsForUpload();
  // The copy must be taken before Uploaded, which may free the very pixels px points to. A null
  // px, meaning the pixels could not be had, turns into an empty vector.
  std::vector<std::uint8_t> sent = px ? *px : std::vector<std::uint8_t>{};
  t.Uploaded();
  return sent;
}

TEST(Texture, AnImageFromAFileDropsItsPixelsAfterUploadAndReadsThemAgainWhenAsked) {
  auto original = Checker(6, 4);
  original->SetPixel(2, 1, eng::Color(1, 1, 1, 0.5f));
  const fs::path file = TempDir("drop") / "art.png";
  ASSERT_TRUE(original->SavePng(file.string()));

  auto t = eng::Texture::LoadPng(file.string());
  ASSERT_TRUE(t);
  EXPECT_EQ(Upload(*t), original->Pixels());
  EXPECT_TRUE(t->PixelsDropped());
  // The pixel at (2, 1) has alpha 0.5. The answer has to be remembered, as the pixels that would
  // show it are gone by now.
  EXPECT_FALSE(t->IsOpaque());  // known from before the drop
  {
    eng::LogCapture cap;
    // Plain reads do not fetch the file again: they give a clear colour and an empty list, and the
    // two of them together log one error.
    EXPECT_EQ(t->GetPixel(0, 0), eng::Color::Clear());
    EXPECT_TRUE(t->Pixels().empty());
    EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1);  // once, not per read
  }
  // A backend that never had it (a new context) gets the picture again.
  EXPECT_EQ(Upload(*t), original->Pixels());
  EXPECT_TRUE(t->PixelsDropped());

  // A late reader pins the copy: read again, kept through later uploads.
  EXPECT_TRUE(t->KeepPixels());
  // This upload would have dropped the pixels again had KeepPixels not pinned them.
  Upload(*t);
  EXPECT_FALSE(t->PixelsDropped());
  EXPECT_EQ(t->GetPixel(2, 1), original->GetPixel(2, 1));

  // Rewriting a dropped copy starts from the picture, not from nothing.
  auto w = eng::Texture::LoadPng(file.string());
  Upload(*w);
  // Writing one pixel must first bring back the others from the file. It also pins the copy,
  // because from now on the file no longer holds the same picture.
  w->SetPixel(0, 0, eng::Color(0, 1, 0, 1));
  EXPECT_EQ(w->GetPixel(0, 0), eng::Color(0, 1, 0, 1));
  EXPECT_EQ(w->GetPixel(2, 1), original->GetPixel(2, 1));
  Upload(*w);
  EXPECT_FALSE(w->PixelsDropped());
}

TEST(Texture, TexturesMadeInCodeOrLoadedToKeepHoldTheirPixelsAfterUpload) {
  const fs::path file = TempDir("keep") / "art.png";
  ASSERT_TRUE(Checker(3, 3)->SavePng(file.string()));
  std::vector<std::uint8_t> bytes(fs::file_size(file));
  // The whole file is read into memory, so that the third texture below is made from bytes alone
  // and has no path to go back to.
  std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  const std::shared_ptr<eng::Texture> kept[] = {
      Checker(3, 3),
      eng::Texture::LoadPng(file.string(), eng::PixelUse::Keep),
      eng::Texture::LoadPngFromMemory(bytes, "no file to read again"),
  };
  for (const auto& t : kept) {
    ASSERT_TRUE(t);
    Upload(*t);
    EXPECT_FALSE(t->PixelsDropped()) << t->Name();
    EXPECT_EQ(t->Pixels().size(), 3u * 3u * 4u) << t->Name();
  }
}

TEST(Texture, AFileGoneBeforeADroppedCopyIsNeededGivesNoPixelsAndALogLine) {
  const fs::path file = TempDir("gone") / "art.png";
  ASSERT_TRUE(Checker(2, 2)->SavePng(file.string()));
  auto t = eng::Texture::LoadPng(file.string());
  Upload(*t);
  // The file goes after the upload dropped the pixels, so neither copy of the picture is left.
  // Both ways of asking for it must then fail quietly, with null and false.
  fs::remove(file);
  eng::LogCapture cap;
  EXPECT_EQ(t->PixelsForUpload(), nullptr);
  EXPECT_FALSE(t->KeepPixels());
  EXPECT_TRUE(cap.Contains("no longer gives them"));
}

// Counts the GPU sides alive, as a backend's GL textures would be.
struct CountedGpu : eng::GpuResource {
  static inline int alive = 0;
  CountedGpu() { ++alive; }
  ~CountedGpu() override { --alive; }
};

TEST(Texture, EvictingLetsBothCopiesGoWhereTheFileGivesThemAgain) {
  const fs::path file = TempDir("evict") / "art.png";
  auto original = Checker(4, 3);
  ASSERT_TRUE(original->SavePng(file.string()));
  CountedGpu::alive = 0;

  // Uploaded, and one never uploaded (a headless run): both go, the file
  // gives the same picture to the next upload.
  for (bool uploaded : {true, false}) {
    auto t = eng::Texture::LoadPng(file.string());
    ASSERT_TRUE(t);
    if (uploaded) {
      Upload(*t);
      t->SetGpu(std::make_unique<CountedGpu>());
    }
    // In the second round there is no GPU side, so it is the pixels alone that are let go and make
    // this true.
    EXPECT_TRUE(t->Evict());
    EXPECT_EQ(t->Gpu(), nullptr);
    EXPECT_EQ(CountedGpu::alive, 0);
    EXPECT_TRUE(t->PixelsDropped());
    // The gradient has alpha 1 throughout; as with a drop after upload, the answer outlives the
    // pixels.
    EXPECT_TRUE(t->IsOpaque());
    EXPECT_EQ(Upload(*t), original->Pixels()) << "uploaded " << uploaded;
    // The upload just above dropped the pixels again and no GPU side was set since, so there is
    // nothing to free and the result is false.
    EXPECT_FALSE(t->Evict()) << "nothing left to let go";
  }

  // Kept pixels stay (the next upload sends them); only the GPU side goes.
  // A render texture's picture lives on the GPU alone: it keeps it.
  const std::shared_ptr<eng::Texture> kept[] = {Checker(4, 3),
                                                eng::Texture::LoadPng(file.string(), eng::PixelUse::Keep)};
  for (const auto& t : kept) {
    Upload(*t);
    t->SetGpu(std::make_unique<CountedGpu>());
    // True although the pixels stay: letting the GPU side go is enough.
    EXPECT_TRUE(t->Evict()) << t->Name();
    EXPECT_EQ(CountedGpu::alive, 0) << t->Name();
    EXPECT_FALSE(t->PixelsDropped()) << t->Name();
    EXPECT_EQ(Upload(*t), original->Pixels()) << t->Name();
  }
  eng::RenderTexture target("target", 4, 4);
  target.SetGpu(std::make_unique<CountedGpu>());
  EXPECT_FALSE(target.Evict());
  EXPECT_NE(target.Gpu(), nullptr);
  target.SetGpu(nullptr);
}

TEST(Sprite, RectPivotAndUvs) {
  auto tex = Checker(64, 32);
  // The rect is 16 x 8 pixels at 2 pixels per unit, so the size is 8 x 4 units. The pivot lies 0.5
  // * 8 = 4 units from the left and 0.25 * 4 = 1 from the bottom, which puts the corners at (-4,
  // -1) and (4, 3). The UVs are the rect over the 64 x 32 texture: 16/64 and 8/32 to 32/64 and
  // 16/32.
  eng::Sprite s("s", tex, {16, 8, 16, 8}, {0.5f, 0.25f}, 2.0f);
  EXPECT_EQ(s.Size(), eng::Vec2(8, 4));
  EXPECT_EQ(s.LocalMin(), eng::Vec2(-4, -1));
  EXPECT_EQ(s.LocalMax(), eng::Vec2(4, 3));
  EXPECT_EQ(s.UvMin(), eng::Vec2(0.25f, 0.25f));
  EXPECT_EQ(s.UvMax(), eng::Vec2(0.5f, 0.5f));
  auto whole = eng::Sprite::FromTexture(tex);
  EXPECT_EQ(whole->UvMax(), eng::Vec2(1, 1));
  EXPECT_EQ(eng::Sprite::FromTexture(nullptr), nullptr);
}

TEST(SpriteSheet, ParsesEntriesAndSkipsBrokenOnes) {
  auto tex = Checker(64, 32);
  eng::LogCapture cap;
  auto sheet = eng::SpriteSheet::Parse(R"({
    "pixelsPerUnit": 2, "filter": "point",
    "sprites": [
      {"name": "a", "rect": [0, 0, 16, 8]},
      {"name": "b", "rect": [16, 24, 16, 8], "pivot": [0, 1], "pixelsPerUnit": 4},
      {"name": "a", "rect": [32, 0, 8, 8]},
      {"name": "out", "rect": [60, 0, 8, 8]},
      {"name": "neg", "rect": [0, 0, -1, 8]},
      {"rect": [0, 0, 4, 4]},
      {"name": "short", "rect": [0, 0, 4]},
      {"name": "oddpivot", "rect": [0, 0, 4, 4], "pivot": "middle"}
    ]})",
                                       tex, "test");
  ASSERT_TRUE(sheet);
  // What remains is "a", "b" and "oddpivot". The five errors counted below are the second "a",
  // "out" (60 + 8 passes the width of 64), "neg", the entry without a name and "short".
  ASSERT_EQ(sheet->Sprites().size(), 3u);
  EXPECT_EQ(tex->Filter(), eng::FilterMode::Point);
  auto a = sheet->Find("a");
  ASSERT_TRUE(a);
  // The file counts rows from the top: [0, 0, 16, 8] is the top strip.
  EXPECT_EQ(a->TextureRect(), (eng::Rect{0, 24, 16, 8}));
  EXPECT_EQ(a->PixelsPerUnit(), 2.0f);
  auto b = sheet->Find("b");
  EXPECT_EQ(b->TextureRect(), (eng::Rect{16, 0, 16, 8}));
  EXPECT_EQ(b->Pivot(), eng::Vec2(0, 1));
  // An entry's own pixelsPerUnit wins over the sheet's value of 2.
  EXPECT_EQ(b->PixelsPerUnit(), 4.0f);
  // A bad pivot does not cost the sprite: it falls back to the centre, with the one warning
  // counted below.
  EXPECT_EQ(sheet->Find("oddpivot")->Pivot(), eng::Vec2(0.5f, 0.5f));
  EXPECT_EQ(sheet->Find("out"), nullptr);
  EXPECT_TRUE(cap.Contains("the same sprite name twice: a"));
  EXPECT_EQ(cap.Count(eng::LogLevel::Error), 5);
  EXPECT_EQ(cap.Count(eng::LogLevel::Warning), 1);

  // Sheet settings of the wrong type fall back with a warning each; they
  // used to throw out of Parse.
  eng::LogCapture settings;
  auto odd = eng::SpriteSheet::Parse(R"({"pixelsPerUnit": "two", "filter": 3,
    "sprites": [{"name": "a", "rect": [0, 0, 16, 8]}]})",
                                     Checker(64, 32), "odd");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->Find("a")->PixelsPerUnit(), 1.0f);
  EXPECT_EQ(settings.Count(eng::LogLevel::Warning), 2);
}

TEST(SpriteSheet, LoadFromDiskAndRefuseBadFiles) {
  const fs::path dir = TempDir("sheet");
  ASSERT_TRUE(Checker(8, 8)->SavePng((dir / "tiny.png").string()));
  std::ofstream(dir / "tiny.json") << R"({"texture": "tiny.png", "sprites": [{"name": "dot", "rect": [0, 0, 4, 4]}]})";
  std::ofstream(dir / "climb.json") << R"({"texture": "../tiny.png", "sprites": []})";
  std::ofstream(dir / "broken.json") << R"({"texture": "tiny.png", "sprites": [)";
  std::ofstream(dir / "notex.json") << R"({"texture": "nope.png", "sprites": []})";

  auto sheet = eng::SpriteSheet::Load((dir / "tiny.json").string());
  ASSERT_TRUE(sheet);
  // The sheet is named after its file, without folder or extension.
  EXPECT_EQ(sheet->Name(), "tiny");
  ASSERT_TRUE(sheet->Find("dot"));
  EXPECT_EQ(sheet->Find("dot")->GetTexture(), sheet->GetTexture());

  eng::LogCapture cap;
  // Four ways to fail: a picture path that leaves the sheet's folder, JSON that is cut off, a
  // picture that does not exist and a sheet that does not exist. Each gives null, and the errors
  // add up to four.
  EXPECT_EQ(eng::SpriteSheet::Load((dir / "climb.json").string()), nullptr);
  EXPECT_EQ(eng::SpriteSheet::Load((dir / "broken.json").string()), nullptr);
  EXPECT_EQ(eng::SpriteSheet::Load((dir / "notex.json").string()), nullptr);
  EXPECT_EQ(eng::SpriteSheet::Load((dir / "absent.json").string()), nullptr);
  EXPECT_EQ(cap.Count(eng::LogLevel::Error), 4);
}

// The resource cache lets a sheet go while its sprites are still drawn; a
// second reading of the sheet then takes their texture, not a second copy.
TEST(SpriteSheet, ASheetReadAgainWhileItsSpritesLiveSharesTheirTexture) {
  const fs::path dir = TempDir("sheet_share");
  ASSERT_TRUE(Checker(8, 8)->SavePng((dir / "pic.png").string()));
  const char* json = R"({"texture": "pic.png", "sprites": [{"name": "dot", "rect": [0, 0, 4, 4]}]})";
  std::ofstream(dir / "a.json") << json;
  std::ofstream(dir / "b.json") << json;
  const std::string a = (dir / "a.json").string(), b = (dir / "b.json").string();

  // The sheet is a temporary and is gone at the end of this statement. From here on the texture
  // lives through the sprite in "kept".
  std::shared_ptr<eng::Sprite> kept = eng::SpriteSheet::Load(a)->Find("dot");
  ASSERT_TRUE(kept);
  auto again = eng::SpriteSheet::Load(a);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetTexture(), kept->GetTexture()) << "the same sheet while its sprite lives";
  // Sharing goes by sheet and not by picture: b.json names the same pic.png and still gets a
  // texture of its own.
  EXPECT_NE(eng::SpriteSheet::Load(b)->GetTexture(), kept->GetTexture()) << "another sheet over the same picture";

  // An edited picture is read afresh.
  ASSERT_TRUE(Checker(16, 8)->SavePng((dir / "pic.png").string()));
  // Moves the file time five seconds on. Both saves can fall within one step of the file system's
  // clock, and the change would then not show in the time.
  fs::last_write_time(dir / "pic.png", fs::last_write_time(dir / "pic.png") + std::chrono::seconds(5));
  auto edited = eng::SpriteSheet::Load(a);
  ASSERT_TRUE(edited);
  EXPECT_NE(edited->GetTexture(), kept->GetTexture());
  EXPECT_EQ(edited->GetTexture()->Width(), 16);

  // Sharing keeps nothing alive: the picture goes with its last sprite.
  std::weak_ptr<eng::Texture> last = edited->GetTexture();
  edited.reset();
  EXPECT_TRUE(last.expired());
}

TEST(SpriteSheet, CommittedPlaceholderSheetLoads) {
  // Read from the source tree, not from the scratch folder, so this test fails when a committed
  // sheet loses a sprite.
  auto sheet = eng::SpriteSheet::Load(std::string(QV_SOURCE_DIR) + "/assets/Sprites/placeholder_generic.json");
  ASSERT_TRUE(sheet);
  for (const char* name : {"circle_red", "rice_blue", "star_yellow", "plane", "enemy", "item_power", "item_point"}) {
    EXPECT_TRUE(sheet->Find(name)) << name;
  }
  auto bullets = eng::SpriteSheet::Load(std::string(QV_SOURCE_DIR) + "/assets/Sprites/placeholder_bullets.json");
  ASSERT_TRUE(bullets);
  // Every shape of styles 1..29 in all eight colours, plus the effect and laser parts.
  for (int style = 1; style <= 29; ++style) {
    for (int colour = 0; colour < 8; ++colour) {
      // The style is padded to two digits and the colour is not: style 1 in colour 0 is
      // "bullet_01_0". The loops ask for 29 * 8 = 232 names.
      const std::string name = fmt::format("bullet_{:02}_{}", style, colour);
      EXPECT_TRUE(bullets->Find(name)) << name;
    }
  }
  for (const char* name :
       {"spawn_0", "spawn_7", "bullet_end_0", "bullet_end_3", "laser_body_3", "laser_head_3", "laser_shootpoint_3"}) {
    EXPECT_TRUE(bullets->Find(name)) << name;
  }
  // The pivot is the middle of the bottom edge, so scaling the body's height makes it grow away
  // from its origin.
  EXPECT_EQ(bullets->Find("laser_body_0")->Pivot(), eng::Vec2(0.5f, 0.0f));
}

TEST(Material, SharedMaterialsAndPerRendererValues) {
  auto alphaShader = eng::Shader::Find("STG/Common/AlphaBlend");
  auto addShader = eng::Shader::Find("STG/Common/Addtive");
  ASSERT_TRUE(alphaShader);
  ASSERT_TRUE(addShader);
  EXPECT_EQ(alphaShader->Blend(), eng::BlendMode::Alpha);
  EXPECT_EQ(addShader->Blend(), eng::BlendMode::Additive);
  EXPECT_EQ(eng::Shader::Find("Sprites/Default")->Blend(), eng::BlendMode::Alpha);
  {
    eng::LogCapture cap;
    EXPECT_EQ(eng::Shader::Find("STG/Common/Additive"), nullptr);  // the real name keeps its spelling
    EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1);
  }

  eng::Material shared(addShader, "STGAddtive");
  // Nothing has been set yet: an unset colour reads as white, an offset as (0, 0) and a scale as
  // (1, 1).
  EXPECT_EQ(shared.MainColor(), eng::Color::White());
  EXPECT_EQ(shared.MainTextureOffset(), eng::Vec2(0, 0));
  EXPECT_EQ(shared.GetTextureScale("_MainTex"), eng::Vec2(1, 1));

  eng::MaterialPropertyBlock block;
  auto tex = Checker(4, 4);
  block.SetMainTexture(tex);
  block.SetMainColor(eng::Color(1, 0, 0, 0.5f));
  block.SetFloat("_Angle", 30.0f);
  block.SetMainTextureOffset({0.25f, 0.5f});
  EXPECT_EQ(block.MainTexture(), tex);
  EXPECT_EQ(block.GetFloat("_Angle"), 30.0f);
  // The vector packs the scale in x and y and the offset in z and w. Setting the offset alone must
  // leave the scale at (1, 1) and not at zero.
  EXPECT_EQ(block.GetVector("_MainTex_ST"), eng::Vec4(1, 1, 0.25f, 0.5f));
  // The shared material never sees a renderer's values.
  EXPECT_FALSE(shared.HasProperty("_Angle"));
  EXPECT_FALSE(shared.HasProperty("_MainTex"));

  eng::Material copy(shared);
  // The copy has its own id and values, so neither this change nor the next may reach "shared".
  copy.SetTextureScale("_MainTex", {2, 3});
  copy.SetMainTextureOffset({0.1f, 0});
  EXPECT_NE(copy.Id(), shared.Id());
  EXPECT_EQ(copy.GetVector("_MainTex_ST"), eng::Vec4(2, 3, 0.1f, 0));
  EXPECT_FALSE(shared.HasProperty("_MainTex_ST"));

  // Setting null removes the entry, so HasProperty turns false; no empty texture is stored.
  block.SetMainTexture(nullptr);
  EXPECT_FALSE(block.HasProperty("_MainTex"));
  block.Clear();
  EXPECT_TRUE(block.IsEmpty());
}

TEST(ShaderGlobals, BackgroundValuesSetAndCleared) {
  // These values belong to the whole program, so the test first drops what an earlier one may have
  // left, and it clears its own values again at the end.
  eng::ShaderGlobals::Reset();
  auto rt = std::make_shared<eng::RenderTexture>("BackgroundRT", 384, 448);
  eng::Mat4 m(2.0f);
  eng::ShaderGlobals::EnableKeyword("BG_SCENE_RT_ENABLE");
  eng::ShaderGlobals::SetGlobalTexture("_G_BgSceneRT", rt);
  eng::ShaderGlobals::SetGlobalMatrix("_G_World2BgLocal_Matrix", m);
  EXPECT_TRUE(eng::ShaderGlobals::IsKeywordEnabled("BG_SCENE_RT_ENABLE"));
  EXPECT_EQ(eng::ShaderGlobals::GetGlobalTexture("_G_BgSceneRT"), rt);
  EXPECT_EQ(eng::ShaderGlobals::GetGlobalMatrix("_G_World2BgLocal_Matrix"), m);

  eng::ShaderGlobals::DisableKeyword("BG_SCENE_RT_ENABLE");
  eng::ShaderGlobals::SetGlobalTexture("_G_BgSceneRT", nullptr);
  eng::ShaderGlobals::SetGlobalMatrix("_G_World2BgLocal_Matrix", eng::Mat4(1.0f));
  EXPECT_FALSE(eng::ShaderGlobals::IsKeywordEnabled("BG_SCENE_RT_ENABLE"));
  EXPECT_EQ(eng::ShaderGlobals::GetGlobalTexture("_G_BgSceneRT"), nullptr);
  EXPECT_EQ(eng::ShaderGlobals::GetGlobalMatrix("_G_World2BgLocal_Matrix"), eng::Mat4(1.0f));
  EXPECT_TRUE(rt->IsRenderTarget());
  // A render target has no pixels on the CPU side; its picture is on the GPU.
  EXPECT_TRUE(rt->Pixels().empty());
}

}  // namespace
