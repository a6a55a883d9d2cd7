/*
 * Checks how glyph bitmaps get from the atlas into textures and text meshes. The first two tests
 * drive a bare GlyphAtlas with small hand-made bitmaps; the next three load a real font with tiny
 * pages, so that they fill quickly. There GetGlyph rasterises into the atlas, PageTexture hands
 * out the matching texture, and a trim empties the atlas and raises the font's generation, after
 * which a mesh lays itself out again. The rest cover loading a font through Resources, from bad
 * input and as the default face.
 */
#include "engine/ui/glyph_atlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/font.h"
#include "engine/ui/text_mesh.h"
#include "text_test_util.h"

namespace {

using eng::GlyphAtlas;

TEST(GlyphAtlas, CopiesBitmapsAndTracksChanges) {
  GlyphAtlas atlas(64, 1);
  std::vector<std::uint8_t> bmp{1, 2, 3, 4, 5, 6};  // 3 x 2
  auto r = atlas.Add(3, 2, bmp.data(), 3);
  ASSERT_TRUE(r);
  ASSERT_EQ(atlas.PageCount(), 1);
  const auto& page = atlas.Page(0);
  // Pixels are one byte each in rows of page.width, so texel (x, y) lies at y * width + x.
  auto at = [&](int x, int y) { return page.pixels[static_cast<size_t>(y * page.width + x)]; };
  // Rows are stored bottom first: the bitmap's top row lands above its second.
  EXPECT_EQ(at(r->rect.x, r->rect.y + 1), 1);
  EXPECT_EQ(at(r->rect.x + 2, r->rect.y), 6);
  // Padding stays empty.
  EXPECT_EQ(at(r->rect.x - 1, r->rect.y), 0);
  // One texel right of the 3 wide bitmap, then one row above its 2 rows; with the check on the
  // left, three sides of the border are covered.
  EXPECT_EQ(at(r->rect.x + 3, r->rect.y + 1), 0);
  EXPECT_EQ(at(r->rect.x, r->rect.y + 2), 0);

  auto version = page.version;
  atlas.ClearDirty(0);
  EXPECT_TRUE(atlas.Page(0).dirty.Empty());
  auto r2 = atlas.Add(3, 2, bmp.data(), 3);
  ASSERT_TRUE(r2);
  EXPECT_GT(atlas.Page(0).version, version);
  // After ClearDirty the dirty area must be just the new bitmap, without its padding and without
  // the first one.
  EXPECT_EQ(atlas.Page(0).dirty, r2->rect);
  // Rects never overlap.
  bool apart = r2->rect.x >= r->rect.x + 3 || r->rect.x >= r2->rect.x + 3 || r2->rect.y >= r->rect.y + 2 ||
               r->rect.y >= r2->rect.y + 2;
  EXPECT_TRUE(apart);
}

TEST(GlyphAtlas, OpensPagesWhenFullAndRejectsOversizedBitmaps) {
  GlyphAtlas atlas(32, 1);
  int added = 0;
  atlas.onPageAdded.Add([&](int) { ++added; });
  std::vector<std::uint8_t> bmp(14 * 14, 200);
  // Each 14 x 14 bitmap takes 16 x 16 with its border, so nine of them fill pages as 4, 4 and 1.
  // The first page counts as added too, hence three callbacks.
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(atlas.Add(14, 14, bmp.data(), 14));  // four 16x16 cells per page
  EXPECT_EQ(atlas.PageCount(), 3);
  EXPECT_EQ(added, 3);
  eng::LogCapture cap;
  std::vector<std::uint8_t> big(40 * 40, 1);
  // At 40 x 40 the bitmap would not fit even on a fresh 32-texel page, so Add logs and returns no
  // value. A bitmap of zero width is no failure: it gives a value whose rect is empty.
  EXPECT_FALSE(atlas.Add(40, 40, big.data(), 40));
  EXPECT_TRUE(cap.Contains("does not fit"));
  auto empty = atlas.Add(0, 5, bmp.data(), 0);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->rect.Empty());
}

TEST(GlyphAtlas, FontGrowsItsAtlasAndKeepsEarlierGlyphsIntact) {
  auto font = eng::Font::LoadFile(texttest::kFontPath, 0, 128);
  ASSERT_TRUE(font);
  const eng::Glyph& first = font->GetGlyph(U'中', 24);
  ASSERT_TRUE(first.HasPixels());
  auto& atlas = font->Atlas();
  // The uv values run from 0 to 1 over the 128-texel page; adding 0.5 before the cast rounds to
  // the nearest texel, where a product of 4.9999 would otherwise become 4. v1 is the glyph's
  // bottom edge and rows are stored bottom first, so py is its first row.
  const int px = static_cast<int>(first.u0 * 128 + 0.5f), py = static_cast<int>(first.v1 * 128 + 0.5f);
  // Page and size come from g but the position from px and py, so the result is right only for the
  // glyph those two were worked out from.
  auto snapshot = [&](const eng::Glyph& g) {
    std::vector<std::uint8_t> out;
    const auto& page = atlas.Page(g.page);
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) out.push_back(page.pixels[static_cast<size_t>((py + y) * page.width + px + x)]);
    return out;
  };
  auto before = snapshot(first);
  auto version = atlas.Version();

  // Two hundred distinct ideographs cannot share one 128-pixel page.
  for (char32_t c = 0x4E00; c < 0x4E00 + 200; ++c) font->GetGlyph(c, 24);
  EXPECT_GT(atlas.PageCount(), 3);
  EXPECT_GT(atlas.Version(), version);
  // This character is 0x4E2D, inside the range just loaded, so the loop has asked for it as well.
  // Comparing addresses also shows that a reference from GetGlyph survives the growth of the
  // cache.
  const eng::Glyph& again = font->GetGlyph(U'中', 24);
  EXPECT_EQ(&again, &first);  // cached, not rasterised again
  EXPECT_EQ(snapshot(first), before);
  const eng::Glyph& last = font->GetGlyph(0x4E00 + 199, 24);
  EXPECT_EQ(last.page, atlas.PageCount() - 1);
  EXPECT_GE(last.u0, 0);
  EXPECT_LE(last.u1, 1);
}

TEST(GlyphAtlas, PageTexturesFollowTheAtlas) {
  auto font = eng::Font::LoadFile(texttest::kFontPath, 0, 64);
  ASSERT_TRUE(font);
  EXPECT_FALSE(font->PageTexture(0));  // nothing rasterised yet
  const eng::Glyph& a = font->GetGlyph(U'A', 20);
  auto tex = font->PageTexture(a.page);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->Width(), 64);
  // The glyph's texels hold its coverage as alpha on white, bottom row first
  // like every texture, so the glyph's uv rect addresses them directly.
  const auto& page = font->Atlas().Page(a.page);
  int x0 = static_cast<int>(a.u0 * 64 + 0.5f), y0 = static_cast<int>(a.v1 * 64 + 0.5f);
  int lit = 0;
  for (int y = y0; y < y0 + a.height; ++y)
    for (int x = x0; x < x0 + a.width; ++x) {
      auto c = tex->GetPixel(x, y);
      EXPECT_FLOAT_EQ(c.a, page.pixels[static_cast<size_t>(y * 64 + x)] / 255.0f);
      EXPECT_FLOAT_EQ(c.r, 1);
      if (c.a > 0) ++lit;
    }
  // Keeps the loop from passing on nothing: a glyph without size would skip it, and a blank one
  // would compare zeros with zeros.
  EXPECT_GT(lit, 10);

  // A later glyph reaches the same texture and moves its version.
  auto version = tex->Version();
  const eng::Glyph& b = font->GetGlyph(U'B', 20);
  // The version check below compares one texture before and after, which tells nothing unless both
  // glyphs share a page.
  ASSERT_EQ(b.page, a.page);
  EXPECT_EQ(font->PageTexture(b.page), tex);
  // Read after PageTexture has been called again, so the test does not demand that GetGlyph alone
  // updates the texture.
  EXPECT_GT(tex->Version(), version);
  int bx = static_cast<int>(b.u0 * 64 + 0.5f), by = static_cast<int>(b.v1 * 64 + 0.5f);
  float sum = 0;
  for (int y = by; y < by + b.height; ++y)
    for (int x = bx; x < bx + b.width; ++x) sum += tex->GetPixel(x, y).a;
  EXPECT_GT(sum, 1);
  version = tex->Version();
  font->PageTexture(b.page);
  EXPECT_EQ(tex->Version(), version);  // nothing new: nothing copied

  // Pages opened by growth get textures of their own.
  for (char32_t c = 0x4E00; c < 0x4E00 + 40; ++c) font->GetGlyph(c, 20);
  ASSERT_GT(font->Atlas().PageCount(), 1);
  EXPECT_TRUE(font->PageTexture(font->Atlas().PageCount() - 1));
  EXPECT_NE(font->PageTexture(1), tex);
}

TEST(GlyphAtlas, FontOverItsPageBudgetStartsAfreshAndTextsFollow) {
  auto font = eng::Font::LoadFile(texttest::kFontPath, 0, 64);
  ASSERT_TRUE(font);
  // The budget is no hard cap. GetGlyph may go past two pages within a frame, because dropping
  // glyphs there would spoil quads already built from them; the excess waits for the trim in
  // EarlyUpdate.
  font->SetMaxPages(2);
  eng::TextSettings s = texttest::Settings(1000);
  s.font = font;
  eng::TextMesh mesh(s);
  mesh.SetText("中文");
  ASSERT_EQ(mesh.Quads().size(), 2u);

  // A canvas scale sweeping through many sizes, as a window resize does.
  for (int size = 20; size < 40; ++size) font->GetGlyph(U'字', size);
  ASSERT_GT(font->Atlas().PageCount(), 2);
  EXPECT_FALSE(mesh.IsDirty());  // nothing dropped yet: old quads still good
  auto generation = font->Generation();

  eng::LogCapture cap;
  eng::FrameHooks::Run(eng::FramePhase::EarlyUpdate);  // the start-of-frame trim
  EXPECT_EQ(font->Atlas().PageCount(), 0);
  EXPECT_GT(font->Generation(), generation);
  EXPECT_TRUE(cap.Contains("rasterising glyphs afresh"));
  // The atlas is empty by now, so a second trim finds nothing over budget.
  EXPECT_FALSE(font->TrimIfFull());

  // The mesh lays itself out again on fresh glyphs in the new atlas.
  EXPECT_TRUE(mesh.IsDirty());
  // Quads() does the new layout on demand and rasterises the two characters again, so the page
  // count has to be read after it.
  const auto& quads = mesh.Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(font->Atlas().PageCount(), 1);
  EXPECT_EQ(quads[0].page, 0);
  const eng::Glyph& g = font->GetGlyph(U'中', 20);
  EXPECT_FLOAT_EQ(quads[0].v[0].uv.x, g.u0);
  EXPECT_TRUE(font->PageTexture(0));
}

TEST(Font, LoadsThroughResources) {
  // Resources has to know the loader before the first Load of a Font.
  eng::Font::RegisterResourceLoader();
  auto font = eng::Resources::Load<eng::Font>("Fonts/wqy-microhei");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->FamilyName(), "WenQuanYi Micro Hei");
  EXPECT_EQ(eng::Resources::Load<eng::Font>("Fonts/wqy-microhei"), font);
  eng::Resources::Unload("Fonts/wqy-microhei");
}

TEST(Font, BadFilesAreLoggedAndGiveNull) {
  eng::LogCapture cap;
  EXPECT_FALSE(eng::Font::LoadFile("/nonexistent/font.ttf"));
  EXPECT_FALSE(eng::Font::LoadMemory({1, 2, 3, 4}, "junk"));
  // One error for each failed load. Bytes in memory have no path, so the log carries the name
  // passed with them.
  EXPECT_EQ(cap.Count(eng::LogLevel::Error), 2);
  EXPECT_TRUE(cap.Contains("junk"));
}

TEST(Font, DefaultIsTheBundledFaceWithChineseGlyphs) {
  auto font = eng::Font::Default();
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Name(), texttest::kFontPath);
  EXPECT_EQ(font->FamilyName(), "WenQuanYi Micro Hei");
  EXPECT_TRUE(font->HasCharacter(U'符'));
  EXPECT_TRUE(font->HasCharacter(0x00A0));
  EXPECT_EQ(eng::Font::Default(), font);
  auto metrics = font->LineMetrics(20);
  EXPECT_GT(metrics.ascent, 0);
  // Descent is a positive distance below the baseline, so a line height of at least ascent plus
  // descent keeps neighbouring lines apart.
  EXPECT_GT(metrics.descent, 0);
  EXPECT_GE(metrics.lineHeight, metrics.ascent + metrics.descent);
}

}  // namespace
