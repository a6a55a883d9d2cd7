/*
 * Turns font files or font bytes into glyph bitmaps packed in atlas pages, along with the metrics
 * and texture coordinates needed to draw text. LoadFile and LoadMemory open a FreeType face and
 * pass it to Finish, which builds the Font. GetGlyph rasterises a character, size and style on
 * first request and answers later requests from its map. A face has one current pixel size, so
 * SetPixelSize must succeed before metrics are read or a glyph is loaded. A hook early in the
 * frame empties fonts that have outgrown their page limit, which invalidates glyphs handed out
 * earlier.
 */
#include "engine/ui/font.h"

#include <ft2build.h>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/resources.h"
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>

namespace eng {

namespace {

// One FreeType library for every face; faces keep it alive.
struct Library {
  FT_Library lib = nullptr;
  Library() {
    if (FT_Init_FreeType(&lib) != 0) {
      Log::Error("Font: FreeType failed to initialise");
      lib = nullptr;
    }
  }
  ~Library() {
    if (lib) FT_Done_FreeType(lib);
  }
};

// The weak pointer lets the library close with its last face and be created again on the next
// load. The lock covers both the check and the creation, so two threads cannot each create one.
std::shared_ptr<Library> SharedLibrary() {
  static std::weak_ptr<Library> cached;
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  auto lib = cached.lock();
  if (!lib) {
    lib = std::make_shared<Library>();
    cached = lib;
  }
  return lib;
}

constexpr char32_t kNoBreakSpace = 0x00A0;

// FreeType's 26.6 fixed point has 64 units to the pixel: 96 becomes 1.5.
float From26Dot6(FT_Pos v) { return static_cast<float>(v) / 64.0f; }

// The character takes bits 0 to 20, enough for U+10FFFF, the size starts at bit 21 and the style
// at bit 40. Sizes must therefore stay below 524288, or they would spill into the style.
std::uint64_t GlyphKey(char32_t c, int size, FontStyle style) {
  return static_cast<std::uint64_t>(c) | (static_cast<std::uint64_t>(size) << 21) |
         (static_cast<std::uint64_t>(style) << 40);
}

// Fonts alive now, for the start-of-frame trim. Main thread only. Never
// destroyed: a font held by a static may die after every other static.
std::vector<Font*>& LiveFonts() {
  static auto* fonts = new std::vector<Font*>;
  return *fonts;
}

void TrimLiveFonts() {
  for (Font* f : LiveFonts()) f->TrimIfFull();
}

}  // namespace

struct Font::Impl {
  // Members are destroyed in reverse order after the destructor body, so the face closes first,
  // then its bytes go, then the library reference.
  std::shared_ptr<Library> library;
  std::vector<std::uint8_t> data;  // FreeType reads memory faces in place
  FT_Face face = nullptr;
  ~Impl() {
    if (face) FT_Done_Face(face);
  }
};

Font::Font(std::unique_ptr<Impl> impl, std::string name, int atlasPageSize)
    : impl_(std::move(impl)), name_(std::move(name)), atlas_(atlasPageSize), textures_(atlas_, name_) {
  FT_Face face = impl_->face;
  family_ = face->family_name ? face->family_name : "";
  faceCount_ = static_cast<int>(face->num_faces);
  // The comma expression in a static initialiser adds the hook once, with the first font, however
  // many follow.
  static const bool hooked = (FrameHooks::Add(FramePhase::EarlyUpdate, TrimLiveFonts), true);
  (void)hooked;
  LiveFonts().push_back(this);
}

Font::~Font() { std::erase(LiveFonts(), this); }

// The limit itself is allowed: with maxPages_ at 4, the fifth page triggers the trim. Cached
// glyphs hold page numbers and coordinates, so they must go together with the atlas; a changed
// generation_ shows that older glyphs are stale.
bool Font::TrimIfFull() {
  if (atlas_.PageCount() <= maxPages_) return false;
  Log::Info("Font: {0}: {1} atlas pages in use, rasterising glyphs afresh", name_, atlas_.PageCount());
  glyphs_.clear();
  atlas_.Clear();
  textures_.Reset();
  ++generation_;
  return true;
}

// Takes ownership of the open face; a rejected one is closed as impl goes out of scope. Rasterise
// loads outlines only, so bitmap-only fonts are refused here.
std::shared_ptr<Font> Font::Finish(std::unique_ptr<Impl> impl, std::string name, int atlasPageSize) {
  if (!FT_IS_SCALABLE(impl->face)) {
    Log::Error("Font: {0} has no outlines", name);
    return nullptr;
  }
  FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
  return std::shared_ptr<Font>(new Font(std::move(impl), std::move(name), atlasPageSize));
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path, int faceIndex, int atlasPageSize) {
  auto impl = std::make_unique<Impl>();
  impl->library = SharedLibrary();
  if (!impl->library->lib) return nullptr;
  FT_Error err = FT_New_Face(impl->library->lib, path.c_str(), faceIndex, &impl->face);
  if (err != 0) {
    impl->face = nullptr;
    Log::Error("Font: LoadFile(): cannot open face {0} of {1} (FreeType error {2})", faceIndex, path, err);
    return nullptr;
  }
  return Finish(std::move(impl), path, atlasPageSize);
}

std::shared_ptr<Font> Font::LoadMemory(std::vector<std::uint8_t> data, std::string name, int faceIndex,
                                       int atlasPageSize) {
  auto impl = std::make_unique<Impl>();
  impl->library = SharedLibrary();
  if (!impl->library->lib) return nullptr;
  // The bytes must be in their final place before the face opens, and must not be resized while it
  // lives.
  impl->data = std::move(data);
  FT_Error err = FT_New_Memory_Face(impl->library->lib, impl->data.data(), static_cast<FT_Long>(impl->data.size()),
                                    faceIndex, &impl->face);
  if (err != 0) {
    impl->face = nullptr;
    Log::Error("Font: LoadMemory(): cannot open face {0} of {1} (FreeType error {2})", faceIndex, name, err);
    return nullptr;
  }
  return Finish(std::move(impl), std::move(name), atlasPageSize);
}

std::vector<std::string> Font::DefaultFontPaths() {
  return {(Resources::Root() / "Fonts" / "wqy-microhei.ttc").string(),
          "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
}

void Font::RegisterResourceLoader() {
  Resources::RegisterLoader<Font>("Font", {".ttf", ".ttc", ".otf"}, [](const ResourceSource& src, std::string& error) {
    auto font = LoadMemory(src.bytes, src.path);
    if (!font) error = "not a readable font";
    return font;
  });
}

std::shared_ptr<Font> Font::Default() {
  // Never destroyed: its page textures must not outlive the renderer's id
  // pool when statics are torn down at exit.
  static auto* font = new std::shared_ptr<Font>();
  static bool tried = false;
  if (tried) return *font;
  // Set before the search, so a failed search is not repeated: later calls return null without
  // touching the disk or logging again.
  tried = true;
  for (const auto& path : DefaultFontPaths()) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    *font = LoadFile(path);
    if (*font) return *font;
  }
  Log::Error("Font: Default(): no usable font found (looked for Fonts/wqy-microhei.ttc in the resource folder)");
  return nullptr;
}

std::shared_ptr<Texture> Font::PageTexture(int page) {
  textures_.Sync();
  return textures_.PageTexture(page);
}

// Index 0 is FreeType's missing glyph. A no-break space can be reported absent here although
// Rasterise draws it as a space.
bool Font::HasCharacter(char32_t c) const { return FT_Get_Char_Index(impl_->face, c) != 0; }

bool Font::SetPixelSize(int pixelSize) {
  if (currentSize_ == pixelSize) return true;
  if (FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    Log::Warn("Font: {0} cannot be set to {1} pixels", name_, pixelSize);
    // Zero matches no clamped size, so the next request sets the size again instead of trusting a
    // failed one.
    currentSize_ = 0;
    return false;
  }
  currentSize_ = pixelSize;
  return true;
}

FontLineMetrics Font::LineMetrics(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto it = lineMetrics_.find(pixelSize);
  if (it != lineMetrics_.end()) return it->second;
  FontLineMetrics m;
  if (SetPixelSize(pixelSize)) {
    const FT_Size_Metrics& sm = impl_->face->size->metrics;
    m.ascent = From26Dot6(sm.ascender);
    // FreeType's descender is normally negative, so it is flipped. An ascender of 960, a descender
    // of -256 and a height of 1152 give 15, 4 and 18 pixels; the line height is then raised to 19
    // so that lines don't overlap.
    m.descent = -From26Dot6(sm.descender);
    m.lineHeight = std::max(From26Dot6(sm.height), m.ascent + m.descent);
  }
  lineMetrics_.emplace(pixelSize, m);
  return m;
}

// Failed glyphs are cached as blanks too, so their warning is not repeated on every draw. The
// reference points into glyphs_, which a trim clears, so don't keep it across frames.
const Glyph& Font::GetGlyph(char32_t c, int pixelSize, FontStyle style) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  std::uint64_t key = GlyphKey(c, pixelSize, style);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  return glyphs_.emplace(key, Rasterise(c, pixelSize, style)).first->second;
}

Glyph Font::Rasterise(char32_t c, int pixelSize, FontStyle style) {
  Glyph g;
  if (!SetPixelSize(pixelSize)) return g;
  FT_Face face = impl_->face;
  FT_UInt index = FT_Get_Char_Index(face, c);
  if (index == 0 && c == kNoBreakSpace) index = FT_Get_Char_Index(face, U' ');
  // Outlines only: embedded bitmaps cannot be slanted or emboldened, and
  // mixing both would change the look between sizes.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
    Log::Warn("Font: {0} cannot load the glyph of U+{1:04X}", name_, static_cast<std::uint32_t>(c));
    return g;
  }
  FT_GlyphSlot slot = face->glyph;
  g.advance = From26Dot6(slot->advance.x);
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    bool wantBold = HasStyle(style, FontStyle::Bold) && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    bool wantItalic = HasStyle(style, FontStyle::Italic) && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    // At 48 pixels per em the strength is 3072 / 24 = 128 units, or 2 pixels; below 12 pixels the
    // floor of 32 keeps it at half a pixel. The advance grows by the same amount to preserve the
    // spacing.
    if (wantBold) {
      // About a 24th of the size, as heavier looks smeared on CJK strokes.
      FT_Pos strength = std::max<FT_Pos>(FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24, 32);
      FT_Outline_Embolden(&slot->outline, strength);
      g.advance += From26Dot6(strength);
    }
    if (wantItalic) {
      // The baseline stays put, while a point 20 pixels above it moves about 4.25 pixels right.
      // The advance is unchanged.
      FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // x += 0.2126 y
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
      Log::Warn("Font: {0} cannot render the glyph of U+{1:04X}", name_, static_cast<std::uint32_t>(c));
      return g;
    }
  }
  const FT_Bitmap& bmp = slot->bitmap;
  // A space ends here, with its advance but no bitmap and no atlas region.
  if (bmp.pixel_mode != FT_PIXEL_MODE_GRAY || bmp.width == 0 || bmp.rows == 0) return g;
  int width = static_cast<int>(bmp.width);
  int height = static_cast<int>(bmp.rows);
  // With a negative pitch FreeType stores the bottom row first.
  const std::uint8_t* top =
      bmp.pitch >= 0 ? bmp.buffer : bmp.buffer + static_cast<std::ptrdiff_t>(height - 1) * (-bmp.pitch);
  // The signed pitch goes along with the top row: for 10 rows at pitch -16, top lies 144 bytes
  // into the buffer and each following row 16 bytes lower.
  auto region = atlas_.Add(width, height, top, bmp.pitch);
  if (!region) return g;  // the atlas logged why; the character shows as a blank
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = width;
  g.height = height;
  g.page = region->page;
  float size = static_cast<float>(atlas_.PageSize());
  g.u0 = static_cast<float>(region->rect.x) / size;
  // v0 is the bottom edge and v1 the top: a region at y 64, 32 high, on a 512 page gives 0.1875
  // and 0.125.
  g.v0 = static_cast<float>(region->rect.y + height) / size;
  g.u1 = static_cast<float>(region->rect.x + width) / size;
  g.v1 = static_cast<float>(region->rect.y) / size;
  return g;
}

}  // namespace eng
