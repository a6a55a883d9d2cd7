/*
 * Packs 8-bit coverage bitmaps into square pages and counts the changes, so a mirror can copy only
 * what is new. Add places a bitmap in the newest page and opens another through AddPage when
 * packing fails. pages_ and packers_ grow and clear together, so the back of both belongs to the
 * same page. A placed bitmap raises the page's version and the atlas version, and widens that
 * page's dirty rect until ClearDirty empties it.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include "engine/log.h"

// Static so another user of stb_rect_pack in the program cannot clash with us.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace eng {

// Held by pointer in packers_: the context keeps pointers into nodes and into itself, so it has to
// stay at one address while the vector grows.
struct GlyphAtlas::Packer {
  stbrp_context context;
  std::vector<stbrp_node> nodes;
};

namespace {

constexpr int kMinPageSize = 16;
constexpr int kMaxPageSize = 8192;

// An empty rect adds nothing; without the two early returns, a cleared rect at 0,0 would stretch
// the result to the page corner. {2,3,4,5} with {10,1,2,2} gives {2,1,10,7}.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize, int padding)
    : pageSize_(std::clamp(pageSize, kMinPageSize, kMaxPageSize)), padding_(std::clamp(padding, 0, 8)) {}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::AddPage() {
  AtlasPage page;
  page.width = page.height = pageSize_;
  page.pixels.assign(static_cast<size_t>(pageSize_) * static_cast<size_t>(pageSize_), 0);
  page.version = 1;
  page.dirty = {0, 0, pageSize_, pageSize_};
  auto packer = std::make_unique<Packer>();
  // One node per pixel column, the number stb_rect_pack needs to place widths without rounding
  // them.
  packer->nodes.resize(static_cast<size_t>(pageSize_));
  stbrp_init_target(&packer->context, pageSize_, pageSize_, packer->nodes.data(), pageSize_);
  pages_.push_back(std::move(page));
  packers_.push_back(std::move(packer));
  ++version_;
  onPageAdded.Invoke(PageCount() - 1);
  return true;
}

std::optional<GlyphAtlas::Region> GlyphAtlas::Add(int width, int height, const std::uint8_t* pixels, int pitch) {
  if (width <= 0 || height <= 0 || !pixels) return Region{0, {}};
  int w = width + 2 * padding_;
  int h = height + 2 * padding_;
  // Padding counts towards the limit: with padding 1, a 1024-pixel page takes bitmaps up to 1022
  // pixels a side.
  if (w > pageSize_ || h > pageSize_) {
    Log::Warn("GlyphAtlas: Add(): a {0}x{1} bitmap does not fit a {2}-pixel page", width, height, pageSize_);
    return std::nullopt;
  }
  // Only the newest page is tried: earlier pages refused something of about
  // this size already, and glyphs of one text are of similar sizes.
  if (pages_.empty()) AddPage();
  stbrp_rect rect{};
  rect.w = w;
  rect.h = h;
  if (!stbrp_pack_rects(&packers_.back()->context, &rect, 1)) {
    AddPage();
    rect.was_packed = 0;
    if (!stbrp_pack_rects(&packers_.back()->context, &rect, 1)) return std::nullopt;
  }
  int index = PageCount() - 1;
  AtlasPage& page = pages_.back();
  PixelRect placed{rect.x + padding_, rect.y + padding_, width, height};
  for (int row = 0; row < height; ++row) {
    // Source rows run top down, page rows bottom up.
    const std::uint8_t* src = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
    // With height 3 and placed.y 10, source row 0 lands in page row 12 and source row 2 in page
    // row 10.
    int pageRow = placed.y + height - 1 - row;
    std::uint8_t* dst = page.pixels.data() + static_cast<size_t>(pageRow) * static_cast<size_t>(page.width) +
                        static_cast<size_t>(placed.x);
    std::memcpy(dst, src, static_cast<size_t>(width));
  }
  ++page.version;
  ++version_;
  page.dirty = Union(page.dirty, placed);
  return Region{index, placed};
}

void GlyphAtlas::Clear() {
  pages_.clear();
  packers_.clear();
  ++version_;
}

const AtlasPage& GlyphAtlas::Page(int index) const { return pages_.at(static_cast<size_t>(index)); }

void GlyphAtlas::ClearDirty(int index) {
  // An index out of range is ignored here, whereas Page() throws through at().
  if (index >= 0 && index < PageCount()) pages_[static_cast<size_t>(index)].dirty = {};
}

}  // namespace eng
