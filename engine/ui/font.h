#pragma once
// A font face read through FreeType, rasterising glyphs into its own atlas
// the first time a (character, pixel size, style) is asked for. Bold and
// italic are synthesised from the outline when the face has no such style.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/glyph_atlas.h"
#include "engine/ui/glyph_atlas_textures.h"

namespace eng {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

constexpr FontStyle operator|(FontStyle a, FontStyle b) {
  return static_cast<FontStyle>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasStyle(FontStyle s, FontStyle bit) { return (static_cast<int>(s) & static_cast<int>(bit)) != 0; }

// Everything in pixels at the rasterised size; y grows upward from the baseline.
struct Glyph {
  float advance = 0;          // pen movement to the next character
  int left = 0;               // bitmap's left edge from the pen
  int top = 0;                // bitmap's top edge above the baseline
  int width = 0, height = 0;  // 0 for blanks
  int page = 0;               // atlas page holding the bitmap
  // Texture coordinates of the top-left and bottom-right corners (v grows
  // upward, so v0 > v1).
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  bool HasPixels() const { return width > 0 && height > 0; }
};

struct FontLineMetrics {
  float ascent = 0;      // baseline to the top of the tallest glyph
  float descent = 0;     // baseline down to the lowest glyph (positive)
  float lineHeight = 0;  // baseline to baseline, gap included
};

class Font {
 public:
  // The largest pixel size rasterised; larger requests are clamped.
  static constexpr int kMaxPixelSize = 512;
  // Atlas pages kept before the glyphs are dropped and rasterised afresh.
  static constexpr int kDefaultMaxPages = 8;

  // Null (with an error logged) when the file cannot be opened as a font.
  static std::shared_ptr<Font> LoadFile(const std::string& path, int faceIndex = 0, int atlasPageSize = 1024);
  static std::shared_ptr<Font> LoadMemory(std::vector<std::uint8_t> data, std::string name, int faceIndex = 0,
                                          int atlasPageSize = 1024);

  // The game's font: Fonts/wqy-microhei.ttc in the resource folder, else the
  // system copy of the same face. Loaded once; null (logged) when neither can be read.
  static std::shared_ptr<Font> Default();
  static std::vector<std::string> DefaultFontPaths();
  // Lets data name fonts by resource path ("Fonts/wqy-microhei" for the .ttc,
  // .ttf or .otf file); face 0 of the file is used.
  static void RegisterResourceLoader();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& FamilyName() const { return family_; }
  int FaceCount() const { return faceCount_; }

  bool HasCharacter(char32_t c) const;
  FontLineMetrics LineMetrics(int pixelSize);
  // The glyph, rasterised into the atlas if new. Characters the face lacks
  // give its missing-glyph box; the no-break space falls back to the space.
  // The reference stays valid until the glyphs are trimmed (see TrimIfFull).
  const Glyph& GetGlyph(char32_t c, int pixelSize, FontStyle style = FontStyle::Normal);

  // Every (character, size, style) ever asked for stays in the atlas, so a
  // canvas whose scale keeps changing would grow it without end. Once it
  // holds more than maxPages pages, the next TrimIfFull drops every glyph
  // and page; texts laid out before then see Generation() change and lay
  // themselves out again. Live fonts are trimmed at the start of each frame
  // (EarlyUpdate), before anything lays text out.
  void SetMaxPages(int pages) { maxPages_ = pages < 1 ? 1 : pages; }
  int MaxPages() const { return maxPages_; }
  bool TrimIfFull();
  std::uint64_t Generation() const { return generation_; }

  GlyphAtlas& Atlas() { return atlas_; }
  const GlyphAtlas& Atlas() const { return atlas_; }
  // The atlas page as a renderer texture, brought up to date first; null for
  // a page that does not exist.
  std::shared_ptr<Texture> PageTexture(int page);

 private:
  struct Impl;
  Font(std::unique_ptr<Impl> impl, std::string name, int atlasPageSize);
  static std::shared_ptr<Font> Finish(std::unique_ptr<Impl> impl, std::string name, int atlasPageSize);
  bool SetPixelSize(int pixelSize);
  Glyph Rasterise(char32_t c, int pixelSize, FontStyle style);

  std::unique_ptr<Impl> impl_;
  std::string name_;
  std::string family_;
  int faceCount_ = 1;
  int currentSize_ = 0;
  int maxPages_ = kDefaultMaxPages;
  std::uint64_t generation_ = 0;
  GlyphAtlas atlas_;
  GlyphAtlasTextures textures_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<int, FontLineMetrics> lineMetrics_;
};

}  // namespace eng
