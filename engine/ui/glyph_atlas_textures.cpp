/*
 * Keeps one RGBA texture per atlas page, matched by index, and refreshes it on Sync. New pages are
 * converted whole; known pages get only their dirty rect copied, and the rect is then cleared in
 * the atlas. versions_ runs parallel to textures_ and records the page version last copied.
 */
#include "engine/ui/glyph_atlas_textures.h"

#include <fmt/format.h>

namespace eng {

GlyphAtlasTextures::GlyphAtlasTextures(GlyphAtlas& atlas, std::string name) : atlas_(atlas), name_(std::move(name)) {}

void GlyphAtlasTextures::Sync() {
  // Cheap exit for the usual call in which no glyph was added.
  if (atlasVersion_ == atlas_.Version() && PageCount() == atlas_.PageCount()) return;
  atlasVersion_ = atlas_.Version();
  for (int p = 0; p < atlas_.PageCount(); ++p) {
    const AtlasPage& page = atlas_.Page(p);
    if (p == PageCount()) {
      std::vector<std::uint8_t> rgba(static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4);
      for (size_t i = 0; i < page.pixels.size(); ++i) {
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = page.pixels[i];
      }
      textures_.push_back(
          std::make_shared<Texture>(fmt::format("{0} glyphs {1}", name_, p), page.width, page.height, std::move(rgba)));
      versions_.push_back(page.version);
      atlas_.ClearDirty(p);
      continue;
    }
    // The atlas version covers all pages, so each page is checked again to skip the unchanged
    // ones.
    if (versions_[static_cast<size_t>(p)] == page.version) continue;
    versions_[static_cast<size_t>(p)] = page.version;
    // A reference into the page itself, so ClearDirty has to wait until the copy is done.
    const PixelRect& d = page.dirty;
    if (d.Empty()) continue;
    // Only alpha is written, as RGB has been white since the texture was created.
    std::vector<std::uint8_t>& rgba = textures_[static_cast<size_t>(p)]->MutablePixels();
    for (int y = d.y; y < d.y + d.height; ++y) {
      size_t row = static_cast<size_t>(y) * static_cast<size_t>(page.width);
      for (int x = d.x; x < d.x + d.width; ++x)
        rgba[(row + static_cast<size_t>(x)) * 4 + 3] = page.pixels[row + static_cast<size_t>(x)];
    }
    atlas_.ClearDirty(p);
  }
}

// Must follow a Clear of the atlas: new pages count their versions from 1 again and could match
// the numbers recorded for old ones.
void GlyphAtlasTextures::Reset() {
  textures_.clear();
  versions_.clear();
  atlasVersion_ = 0;
}

const std::shared_ptr<Texture>& GlyphAtlasTextures::PageTexture(int page) const {
  // Lives for the whole program so that a missing page can also be returned by reference.
  static const std::shared_ptr<Texture> none;
  if (page < 0 || page >= PageCount()) return none;
  return textures_[static_cast<size_t>(page)];
}

}  // namespace eng
