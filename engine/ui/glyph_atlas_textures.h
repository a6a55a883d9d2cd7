#pragma once
// Mirrors the pages of a glyph atlas into renderer textures: white RGB with
// the coverage as alpha, so a text quad's vertex colour tints it. Only the
// rows and columns that changed since the last Sync are copied; the
// renderer re-uploads a texture when its version moves.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/glyph_atlas.h"

namespace eng {

class GlyphAtlasTextures {
 public:
  // The atlas must outlive this mirror; it takes over the atlas's dirty rects.
  GlyphAtlasTextures(GlyphAtlas& atlas, std::string name);

  // Creates textures for new pages and copies changed pixels.
  void Sync();
  // The page's texture as of the last Sync; null for a page not synced yet.
  const std::shared_ptr<Texture>& PageTexture(int page) const;
  int PageCount() const { return static_cast<int>(textures_.size()); }
  // Forgets every texture, for after the atlas was cleared.
  void Reset();

 private:
  GlyphAtlas& atlas_;
  std::string name_;
  std::vector<std::shared_ptr<Texture>> textures_;
  std::vector<std::uint64_t> versions_;
  std::uint64_t atlasVersion_ = 0;
};

}  // namespace eng
