#pragma once
// Shared by the art tools: colours, shapes measured in pixels, a shelf packer
// that rasterises shapes with supersampling into a sprite sheet (PNG + JSON),
// lone textures, and words drawn through FreeType with the bundled font.
// Pure arithmetic, no randomness: the same program always writes the same bytes.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The tools carry their own private copy of the PNG codec: the engine's copy
// is instrumented in sanitizer builds and would make the regeneration test slow.
// Same library and settings as the engine's writer, so the same bytes.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace art {

constexpr float kPi = 3.14159265f;

struct Rgba {
  float r, g, b, a;
};

inline Rgba Mix(Rgba x, Rgba y, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Hermite step from 0 at e0 to 1 at e1 (either order).
inline float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

inline Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, std::clamp(a, 0.0f, 1.0f)}; }

// Straight-alpha "top over bottom".
inline Rgba Over(Rgba top, Rgba bottom) {
  const float a = top.a + bottom.a * (1.0f - top.a);
  if (a <= 0.0f) return {0, 0, 0, 0};
  const float wb = bottom.a * (1.0f - top.a);
  return {(top.r * top.a + bottom.r * wb) / a, (top.g * top.a + bottom.g * wb) / a, (top.b * top.a + bottom.b * wb) / a,
          a};
}

inline Rgba Hex(std::uint32_t rgb, float a = 1.0f) {
  return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, a};
}

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kNone{0, 0, 0, 0};

struct NamedColour {
  const char* name;
  Rgba c;
};
// The eight bullet colours, in colour-index order.
constexpr std::array<NamedColour, 8> kPalette = {{
    {"red", {0.95f, 0.15f, 0.15f, 1}},
    {"orange", {1.0f, 0.55f, 0.1f, 1}},
    {"yellow", {0.95f, 0.9f, 0.15f, 1}},
    {"green", {0.2f, 0.85f, 0.25f, 1}},
    {"cyan", {0.15f, 0.85f, 0.9f, 1}},
    {"blue", {0.2f, 0.35f, 1.0f, 1}},
    {"purple", {0.7f, 0.25f, 0.95f, 1}},
    {"gray", {0.6f, 0.6f, 0.65f, 1}},
}};

// A shape answers the colour at a point of its cell, in pixels from the
// cell's bottom-left corner.
using Shape = std::function<Rgba(float x, float y)>;

// Paints the shapes bottom first.
inline Shape Layers(std::vector<Shape> shapes) {
  return [shapes = std::move(shapes)](float x, float y) {
    Rgba c = kNone;
    for (const Shape& s : shapes) {
      const Rgba t = s(x, y);
      if (t.a > 0) c = Over(t, c);
    }
    return c;
  };
}

// Moves a shape by (dx, dy) pixels.
inline Shape Shifted(Shape s, float dx, float dy) {
  return [s = std::move(s), dx, dy](float x, float y) { return s(x - dx, y - dy); };
}

// Multiplies a shape's alpha.
inline Shape Faded(Shape s, float alpha) {
  return [s = std::move(s), alpha](float x, float y) {
    Rgba c = s(x, y);
    c.a *= alpha;
    return c;
  };
}

struct Entry {
  std::string name;
  int w, h;
  Shape shape;
  float pivotX = 0.5f, pivotY = 0.5f;
  int x = 0, yTop = 0;      // placed position, top-left origin
  int samples = 4;          // supersampling per axis
  float pixelsPerUnit = 0;  // written for the sprite when above 0
  // Ready pixels (rows from the top, RGBA bytes) used instead of the shape.
  std::shared_ptr<const std::vector<std::uint8_t>> pixels = nullptr;
};

inline bool InPolygon(const std::vector<std::array<float, 2>>& poly, float x, float y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const float xi = poly[i][0], yi = poly[i][1], xj = poly[j][0], yj = poly[j][1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

inline std::vector<std::array<float, 2>> StarPolygon(float cx, float cy, float outer, float inner, int points) {
  std::vector<std::array<float, 2>> p;
  for (int i = 0; i < points * 2; ++i) {
    const float a = 3.14159265f * 0.5f + float(i) * 3.14159265f / float(points);
    const float r = (i % 2) ? inner : outer;
    p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return p;
}

// Signed distances in pixels, positive inside.
inline float SdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  return (1.0f - std::hypot((x - cx) / rx, (y - cy) / ry)) * std::min(rx, ry);
}

inline float SdPolygon(const std::vector<std::array<float, 2>>& poly, float x, float y) {
  float best = 1e9f;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const float ax = poly[j][0], ay = poly[j][1], bx = poly[i][0], by = poly[i][1];
    const float ex = bx - ax, ey = by - ay;
    const float t = std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    best = std::min(best, std::hypot(x - ax - ex * t, y - ay - ey * t));
  }
  return InPolygon(poly, x, y) ? best : -best;
}

inline float SdRoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
  const float qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return -(outside + std::min(std::max(qx, qy), 0.0f) - r);
}

inline std::vector<std::array<float, 2>> RegularPolygon(float cx, float cy, float r, int n, float phase) {
  std::vector<std::array<float, 2>> p;
  for (int i = 0; i < n; ++i) {
    const float a = phase + float(i) * 2.0f * 3.14159265f / float(n);
    p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return p;
}

// A distance field as a function; Filled and Glow paint one.
using Sd = std::function<float(float x, float y)>;
constexpr float kRim = 2.2f;

// Coloured within `rim` pixels of the edge, white further in.
inline Shape Filled(Rgba col, Sd sd, float rim = kRim) {
  return [col, sd, rim](float x, float y) {
    const float d = sd(x, y);
    if (d <= 0) return kNone;
    return d < rim ? col : Mix(col, kWhite, d - rim);
  };
}

// Soft light: white middle, colour toward the edge, alpha falling off.
inline Shape Glow(Rgba col, Sd sd, float depth) {
  return [col, sd, depth](float x, float y) {
    const float d = sd(x, y);
    if (d <= 0) return kNone;
    const float t = std::clamp(d / depth, 0.0f, 1.0f);
    Rgba p = Mix(col, kWhite, t * t);
    p.a = std::clamp(t * 1.5f, 0.0f, 1.0f);
    return p;
  };
}

// Deterministic value noise in 0..1: integer hashing, no generator state.
inline float Hash2(int x, int y, int seed) {
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return float(h & 0xffffff) / float(0xffffff);
}

// Smooth noise that wraps every `period` cells, so textures tile.
inline float ValueNoise(float x, float y, int period, int seed) {
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - float(x0), fy = y - float(y0);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  auto at = [&](int ix, int iy) {
    ix = ((ix % period) + period) % period;
    iy = ((iy % period) + period) % period;
    return Hash2(ix, iy, seed);
  };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Octaves of ValueNoise over a tile of `size` pixels starting at `cells` cells a side.
inline float Fbm(float x, float y, float size, int cells, int octaves, int seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    const int period = cells << o;
    sum += amp * ValueNoise(x / size * float(period), y / size * float(period), period, seed + o * 31);
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}

// Rasterises a shape with samples x samples supersampling; RGBA bytes, rows from the top.
inline std::vector<std::uint8_t> RenderShape(const Shape& shape, int w, int h, int samples) {
  std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 4, 0);
  for (int cy = 0; cy < h; ++cy) {
    for (int cx = 0; cx < w; ++cx) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          // Cell rows counted from the bottom for the shape.
          const Rgba c = shape(float(cx) + (float(sx) + 0.5f) / float(samples),
                               float(h - 1 - cy) + (float(sy) + 0.5f) / float(samples));
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      const float n = float(samples * samples);
      const float alpha = a / n;
      // Un-premultiply so edges keep their colour.
      const float inv = a > 0 ? 1.0f / a : 0.0f;
      const std::size_t i = (std::size_t(cy) * std::size_t(w) + std::size_t(cx)) * 4;
      out[i + 0] = std::uint8_t(std::lround(std::clamp(r * inv, 0.0f, 1.0f) * 255));
      out[i + 1] = std::uint8_t(std::lround(std::clamp(g * inv, 0.0f, 1.0f) * 255));
      out[i + 2] = std::uint8_t(std::lround(std::clamp(b * inv, 0.0f, 1.0f) * 255));
      out[i + 3] = std::uint8_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
    }
  }
  return out;
}

// Writes RGBA rows (from the top) as a PNG through a temporary file.
inline bool WritePng(const std::filesystem::path& file, int w, int h, const std::vector<std::uint8_t>& rowsFromTop) {
  std::vector<std::uint8_t> encoded;
  auto sink = [](void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
    auto* bytes = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (w <= 0 || h <= 0 || !stbi_write_png_to_func(sink, &encoded, w, h, 4, rowsFromTop.data(), w * 4)) return false;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(encoded.data()), std::streamsize(encoded.size()));
    if (!out) return false;
  }
  std::filesystem::rename(tmp, file, ec);
  return !ec;
}

// Reads a PNG as RGBA rows from the top; empty when it cannot.
inline std::vector<std::uint8_t> ReadPng(const std::filesystem::path& file, int& w, int& h) {
  int comp = 0;
  stbi_uc* px = stbi_load(file.string().c_str(), &w, &h, &comp, 4);
  if (!px) return {};
  std::vector<std::uint8_t> out(px, px + std::size_t(w) * std::size_t(h) * 4);
  stbi_image_free(px);
  return out;
}

// Packs entries on shelves in listing order, rasterises them and writes
// <name>.png and <name>.json into out.
inline bool WriteSheet(const std::filesystem::path& out, const std::string& name, std::vector<Entry> entries, int width,
                       const std::string& filter = "bilinear") {
  namespace fs = std::filesystem;
  constexpr int kPad = 2;
  int x = kPad, y = kPad, rowH = 0;
  for (Entry& e : entries) {
    if (e.w + 2 * kPad > width || e.w <= 0 || e.h <= 0) {
      std::fprintf(stderr, "%s: sprite %s (%dx%d) does not fit a sheet %d wide\n", name.c_str(), e.name.c_str(), e.w,
                   e.h, width);
      return false;
    }
    if (e.pixels && e.pixels->size() != std::size_t(e.w) * std::size_t(e.h) * 4) {
      std::fprintf(stderr, "%s: sprite %s has the wrong number of pixels\n", name.c_str(), e.name.c_str());
      return false;
    }
    if (x + e.w + kPad > width) {
      x = kPad;
      y += rowH + kPad;
      rowH = 0;
    }
    e.x = x;
    e.yTop = y;
    x += e.w + kPad;
    rowH = std::max(rowH, e.h);
  }
  int height = 1;
  while (height < y + rowH + kPad) height *= 2;

  std::vector<std::uint8_t> px(std::size_t(width) * std::size_t(height) * 4, 0);
  for (const Entry& e : entries) {
    const std::vector<std::uint8_t> cell = e.pixels ? *e.pixels : RenderShape(e.shape, e.w, e.h, e.samples);
    for (int cy = 0; cy < e.h; ++cy) {
      const std::size_t dst = (std::size_t(e.yTop + cy) * std::size_t(width) + std::size_t(e.x)) * 4;
      std::copy_n(cell.begin() + std::ptrdiff_t(std::size_t(cy) * std::size_t(e.w) * 4), std::size_t(e.w) * 4,
                  px.begin() + std::ptrdiff_t(dst));
    }
  }

  std::error_code ec;
  fs::create_directories(out, ec);
  if (!WritePng(out / (name + ".png"), width, height, px)) return false;
  const fs::path json = out / (name + ".json");
  const fs::path tmp = fs::path(json.string() + ".tmp");
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    // One sprite per line keeps diffs of the sheet readable.
    f << "{\n  \"$type\": \"SpriteSheet\",\n  \"texture\": \"" << name << ".png\",\n";
    f << "  \"pixelsPerUnit\": 1,\n  \"filter\": \"" << filter << "\",\n  \"sprites\": [\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      nlohmann::ordered_json s = {{"name", e.name}, {"rect", {e.x, e.yTop, e.w, e.h}}, {"pivot", {e.pivotX, e.pivotY}}};
      if (e.pixelsPerUnit > 0) s["pixelsPerUnit"] = e.pixelsPerUnit;
      f << "    " << s.dump() << (i + 1 < entries.size() ? ",\n" : "\n");
    }
    f << "  ]\n}\n";
    if (!f) return false;
  }
  fs::rename(tmp, json, ec);
  if (ec) return false;
  std::printf("wrote %zu sprites to %s\n", entries.size(), json.string().c_str());
  return true;
}

// A lone texture of exactly w x h pixels (loads whole as a texture or sprite).
inline bool WriteTexture(const std::filesystem::path& file, int w, int h, const Shape& shape, int samples) {
  const bool ok = WritePng(file, w, h, RenderShape(shape, w, h, samples));
  if (ok) std::printf("wrote %s (%dx%d)\n", file.string().c_str(), w, h);
  return ok;
}

// The assets folder a tool writes into: its first argument, else the source tree's.
inline std::filesystem::path AssetsFolder(int argc, char** argv) {
  return argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(QV_SOURCE_DIR) / "assets";
}

// ---- a stage's textures
//
// A stage's pictures for a tool are its own source file,
// stages/<stage>/content/<tool>.cpp, compiled into tool_<tool> (top
// CMakeLists.txt). The file registers its textures with a static
// RegisterStageTextures; the tool writes each under the set's folder.

using TextureFunction = Rgba (*)(float x, float y);

struct StageTexture {
  const char* file;
  int width, height;
  TextureFunction draw;
};

struct StageTextureSet {
  std::string folder;  // below the tool's own output folder, e.g. "St01"
  std::vector<StageTexture> textures;
};

// Sorted by folder, so the order files are written in never depends on link order.
inline std::vector<StageTextureSet>& StageTextureSets() {
  static std::vector<StageTextureSet> sets;
  return sets;
}

struct RegisterStageTextures {
  RegisterStageTextures(std::string folder, std::vector<StageTexture> textures) {
    auto& sets = StageTextureSets();
    const auto at = std::upper_bound(sets.begin(), sets.end(), folder,
                                     [](const std::string& f, const StageTextureSet& s) { return f < s.folder; });
    sets.insert(at, StageTextureSet{std::move(folder), std::move(textures)});
  }
};

// Each stage's stages/<stage>/content/<file> that exists, in stage folder order.
inline std::vector<std::filesystem::path> StageFiles(const std::string& file) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(QV_SOURCE_DIR) / "stages"))
    if (fs::exists(e.path() / "content" / file)) files.push_back(e.path() / "content" / file);
  std::sort(files.begin(), files.end());
  return files;
}

// The stage tag in asset names for a stage folder: "st01" is "St01", "ex" is "StEx".
inline std::string StageTag(const std::filesystem::path& stageFolder) {
  const std::string f = stageFolder.filename().string();
  return f == "ex" ? "StEx" : "St" + f.substr(2);
}

// A thin soft line: 1 on `at`, falling to 0 `width` away.
inline float LineAt(float v, float at, float width) { return std::max(0.0f, 1 - std::abs(v - at) / width); }

// ---- words

// Coverage of a line of text: fill and outline, rows from the top.
struct TextMask {
  int w = 0, h = 0;
  std::vector<float> fill, edge;
  float Fill(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : fill[std::size_t(y * w + x)]; }
  float Edge(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : edge[std::size_t(y * w + x)]; }
};

class Typesetter {
 public:
  // The bundled font; says so on stderr when it cannot be opened.
  Typesetter() : Typesetter(std::filesystem::path(QV_SOURCE_DIR) / "assets" / "Fonts" / "wqy-microhei.ttc") {}
  explicit Typesetter(const std::filesystem::path& fontFile) {
    if (FT_Init_FreeType(&lib_)) return;
    if (FT_New_Face(lib_, fontFile.string().c_str(), 0, &face_)) face_ = nullptr;
    FT_Stroker_New(lib_, &stroker_);
    if (!face_) std::fprintf(stderr, "cannot open the font %s\n", fontFile.string().c_str());
  }
  ~Typesetter() {
    if (stroker_) FT_Stroker_Done(stroker_);
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
  }
  Typesetter(const Typesetter&) = delete;
  Typesetter& operator=(const Typesetter&) = delete;
  bool Ok() const { return face_ != nullptr; }

  // One line at pixelSize, emboldened by `bold` pixels, with an outline of
  // `outline` pixels around it and `tracking` extra pixels between letters.
  TextMask Render(const std::string& utf8, int pixelSize, float bold = 0, float outline = 0, float tracking = 0) {
    TextMask m;
    if (!face_) return m;
    FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelSize));
    struct Piece {
      std::vector<float> cov;
      int w, h, left, top;
      bool edge;
    };
    std::vector<Piece> pieces;
    const int margin = int(std::ceil(outline + bold)) + 2;
    float pen = float(margin);
    const int ascent = int(std::ceil(float(face_->size->metrics.ascender) / 64.0f));
    const int descent = int(std::ceil(float(-face_->size->metrics.descender) / 64.0f));
    for (char32_t c : Decode(utf8)) {
      if (FT_Load_Char(face_, c, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) continue;
      if (bold > 0 && face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&face_->glyph->outline, FT_Pos(bold * 64));
      for (int pass = 0; pass < (outline > 0 ? 2 : 1); ++pass) {
        FT_Glyph g = nullptr;
        if (FT_Get_Glyph(face_->glyph, &g)) continue;
        if (pass == 1) {
          FT_Stroker_Set(stroker_, FT_Fixed(outline * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
          FT_Glyph_StrokeBorder(&g, stroker_, 0, 1);
        }
        FT_Vector origin{FT_Pos(std::lround((pen - std::floor(pen)) * 64)), 0};
        if (!FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, &origin, 1)) {
          auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
          Piece p{{}, int(bg->bitmap.width), int(bg->bitmap.rows), int(std::floor(pen)) + bg->left, bg->top, pass == 1};
          p.cov.resize(std::size_t(p.w) * std::size_t(p.h));
          for (int yy = 0; yy < p.h; ++yy)
            for (int xx = 0; xx < p.w; ++xx)
              p.cov[std::size_t(yy * p.w + xx)] = float(bg->bitmap.buffer[yy * bg->bitmap.pitch + xx]) / 255.0f;
          pieces.push_back(std::move(p));
        }
        FT_Done_Glyph(g);
      }
      pen += float(face_->glyph->advance.x) / 64.0f + tracking;
    }
    m.w = int(std::ceil(pen)) + margin;
    m.h = ascent + descent + 2 * margin;
    m.fill.assign(std::size_t(m.w) * std::size_t(m.h), 0);
    m.edge.assign(m.fill.size(), 0);
    const int baseline = margin + ascent;
    for (const Piece& p : pieces) {
      std::vector<float>& dst = p.edge ? m.edge : m.fill;
      for (int yy = 0; yy < p.h; ++yy)
        for (int xx = 0; xx < p.w; ++xx) {
          const int X = p.left + xx, Y = baseline - p.top + yy;
          if (X < 0 || Y < 0 || X >= m.w || Y >= m.h) continue;
          float& d = dst[std::size_t(Y * m.w + X)];
          d = std::max(d, p.cov[std::size_t(yy * p.w + xx)]);
        }
    }
    return m;
  }

 private:
  static std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
      const unsigned char c = static_cast<unsigned char>(s[i]);
      int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      char32_t v = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
      for (int k = 1; k < n && i + std::size_t(k) < s.size(); ++k)
        v = (v << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
      out.push_back(v);
      i += std::size_t(n);
    }
    return out;
  }

  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
  FT_Stroker stroker_ = nullptr;
};

// Paints a text mask centred on (cx, cy) of a cell: the fill coloured by
// `fill` (which sees the point relative to the text's box, 0..1 from the
// bottom), the outline in `edge`.
inline Shape TextShape(std::shared_ptr<const TextMask> m, float cx, float cy, std::function<Rgba(float v)> fill,
                       Rgba edge) {
  const float ox = std::round(cx - float(m->w) * 0.5f), oyTop = std::round(cy + float(m->h) * 0.5f);
  return [m, ox, oyTop, fill = std::move(fill), edge](float x, float y) {
    const int col = int(std::floor(x - ox)), row = int(std::floor(oyTop - y));
    const float f = m->Fill(col, row), e = m->Edge(col, row);
    if (f <= 0 && e <= 0) return kNone;
    const Rgba fc = fill(1.0f - (float(row) + 0.5f) / float(m->h));
    return Over(WithAlpha(fc, fc.a * f), WithAlpha(edge, edge.a * e));
  };
}

inline Shape TextShape(std::shared_ptr<const TextMask> m, float cx, float cy, Rgba fill, Rgba edge) {
  return TextShape(
      std::move(m), cx, cy, [fill](float) { return fill; }, edge);
}

using OJson = nlohmann::ordered_json;

// Pretty-printed with a final newline, through a temporary file so a failed
// run never leaves half a document.
inline bool WriteJson(const std::filesystem::path& file, const OJson& doc) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path tmp = fs::path(file.string() + ".tmp");
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << doc.dump(2) << "\n";
    if (!f) return false;
  }
  fs::rename(tmp, file, ec);
  return !ec;
}

}  // namespace art
