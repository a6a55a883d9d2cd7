#pragma once
// CPU-side glyph atlas: fixed-size 8-bit coverage pages, packed on demand,
// with a new page opened when one is full. Placed glyphs never move, so
// texture coordinates handed out stay valid for the life of the atlas.
//
// Rows are stored bottom row first, as in eng::Texture, so texture
// coordinates grow upward. Each page's `version` and `dirty` rect tell a
// consumer (GlyphAtlasTextures) what to copy since it last looked.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/event.h"

namespace eng {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

struct AtlasPage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height coverage bytes
  std::uint64_t version = 0;         // bumped by every change to the pixels
  PixelRect dirty;                   // union of changes since the last ClearDirty
};

class GlyphAtlas {
 public:
  struct Region {
    int page = 0;
    PixelRect rect;  // where the bitmap went, in page pixels from the bottom-left
  };

  // Pages are pageSize x pageSize; `padding` empty pixels surround each
  // glyph so bilinear sampling does not bleed between neighbours.
  explicit GlyphAtlas(int pageSize = 1024, int padding = 1);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Copies a width x height coverage bitmap, given top row first with rows
  // `pitch` bytes apart (FreeType's layout), into the atlas. Empty bitmaps take no space and give an empty rect on page
  // 0. A bitmap larger than a page gives nullopt.
  std::optional<Region> Add(int width, int height, const std::uint8_t* pixels, int pitch);

  // Drops every page. Regions handed out before are no longer valid.
  void Clear();

  int PageSize() const { return pageSize_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  const AtlasPage& Page(int index) const;
  void ClearDirty(int index);
  // Sum of every page's version: one number to compare per frame.
  std::uint64_t Version() const { return version_; }

  // Raised with the page index when a page is opened.
  Event<int> onPageAdded;

 private:
  struct Packer;
  bool AddPage();

  int pageSize_;
  int padding_;
  std::vector<AtlasPage> pages_;
  std::vector<std::unique_ptr<Packer>> packers_;
  std::uint64_t version_ = 0;
};

}  // namespace eng
