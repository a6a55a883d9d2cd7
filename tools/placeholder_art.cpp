// Draws the placeholder sprite sheet procedurally and writes it as PNG + JSON
// (the sprite sheet format of engine/render/sprite.h). Pure arithmetic, no
// randomness: the same program always writes the same bytes.
//
//   tool_placeholder_art [output folder]   (default: <source>/assets/Sprites)

#include "engine/render/texture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba Mix(Rgba x, Rgba y, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kNone{0, 0, 0, 0};

struct NamedColour {
  const char* name;
  Rgba c;
};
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

struct Entry {
  std::string name;
  int w, h;
  Shape shape;
  float pivotX = 0.5f, pivotY = 0.5f;
  int x = 0, yTop = 0;  // placed position, top-left origin
};

bool InPolygon(const std::vector<std::array<float, 2>>& poly, float x, float y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const float xi = poly[i][0], yi = poly[i][1], xj = poly[j][0], yj = poly[j][1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

std::vector<std::array<float, 2>> StarPolygon(float cx, float cy, float outer, float inner, int points) {
  std::vector<std::array<float, 2>> p;
  for (int i = 0; i < points * 2; ++i) {
    const float a = 3.14159265f * 0.5f + float(i) * 3.14159265f / float(points);
    const float r = (i % 2) ? inner : outer;
    p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return p;
}

// Bullet look: white core, coloured rim, soft edge.
Rgba Bullet(Rgba colour, float d) {
  if (d > 1.0f) return kNone;
  if (d < 0.5f) return kWhite;
  return Mix(kWhite, colour, (d - 0.5f) / 0.25f);
}

std::vector<Entry> Entries() {
  std::vector<Entry> e;
  for (const auto& [name, c] : kPalette) {
    Rgba col = c;
    e.push_back({std::string("circle_") + name, 16, 16, [col](float x, float y) {
                   return Bullet(col, std::hypot(x - 8, y - 8) / 7.5f);
                 }});
  }
  for (const auto& [name, c] : kPalette) {
    Rgba col = c;
    e.push_back({std::string("rice_") + name, 8, 16, [col](float x, float y) {
                   return Bullet(col, std::hypot((x - 4) / 3.5f, (y - 8) / 7.5f));
                 }});
  }
  for (const auto& [name, c] : kPalette) {
    Rgba col = c;
    auto outer = StarPolygon(8, 8, 7.5f, 3.2f, 5);
    auto inner = StarPolygon(8, 8, 4.0f, 1.7f, 5);
    e.push_back({std::string("star_") + name, 16, 16, [col, outer, inner](float x, float y) {
                   if (InPolygon(inner, x, y)) return kWhite;
                   return InPolygon(outer, x, y) ? col : kNone;
                 }});
  }
  for (const auto& [name, c] : kPalette) {
    Rgba col = c;
    // Laser strip: length along x, width along y, bright centre line.
    e.push_back({std::string("laser_") + name, 64, 16, [col](float x, float y) {
                   const float d = std::abs(y - 8) / 8.0f;
                   const float ends = std::min(1.0f, std::min(x, 64 - x) / 4.0f);
                   Rgba p = d < 0.25f ? kWhite : Mix(kWhite, col, (d - 0.25f) / 0.35f);
                   p.a = std::clamp((1.0f - d) * 1.6f, 0.0f, 1.0f) * ends;
                   return p;
                 }});
  }
  const Rgba hull{0.85f, 0.88f, 0.95f, 1}, trim{0.25f, 0.45f, 0.95f, 1}, glass{0.3f, 0.9f, 1.0f, 1};
  const std::vector<std::array<float, 2>> wings = {{2, 10}, {30, 10}, {19, 26}, {13, 26}};
  e.push_back({"plane", 32, 48, [=](float x, float y) {
                 if (std::hypot((x - 16) / 2.5f, (y - 30) / 4.0f) < 1) return glass;
                 if (std::hypot((x - 16) / 5.0f, (y - 24) / 21.0f) < 1) return hull;
                 if (InPolygon(wings, x, y)) return trim;
                 if (y < 6 && std::abs(x - 16) < 2.5f) return Rgba{1, 0.6f, 0.2f, y / 6};
                 return kNone;
               }});
  const Rgba body{0.95f, 0.55f, 0.75f, 1}, wing{0.7f, 0.85f, 1.0f, 0.6f}, eye{0.1f, 0.1f, 0.2f, 1};
  e.push_back({"enemy", 32, 32, [=](float x, float y) {
                 if (std::hypot(x - 12.5f, y - 18) < 1.5f || std::hypot(x - 19.5f, y - 18) < 1.5f) return eye;
                 if (std::hypot(x - 16, y - 16) < 8) return body;
                 if (std::hypot((x - 6) / 6.0f, (y - 20) / 9.0f) < 1 || std::hypot((x - 26) / 6.0f, (y - 20) / 9.0f) < 1)
                   return wing;
                 return kNone;
               }});
  auto item = [](Rgba frame, Rgba mark, std::function<bool(float, float)> inMark) {
    return [=](float x, float y) {
      const float ax = std::abs(x - 8), ay = std::abs(y - 8);
      if (ax > 7 || ay > 7) return kNone;
      if (ax > 6 || ay > 6) return kWhite;
      return inMark(x, y) ? mark : frame;
    };
  };
  auto diamond = [](float x, float y) { return std::abs(x - 8) + std::abs(y - 8) < 4.5f; };
  auto bar = [](float x, float y) { return std::abs(x - 8) < 1.5f || std::abs(y - 8) < 1.5f; };
  e.push_back({"item_power", 16, 16, item({0.9f, 0.15f, 0.15f, 1}, kWhite, bar)});
  e.push_back({"item_point", 16, 16, item({0.2f, 0.35f, 0.95f, 1}, kWhite, diamond)});
  e.push_back({"item_bomb", 16, 16, item({0.2f, 0.8f, 0.3f, 1}, kWhite, diamond)});
  e.push_back({"item_life", 16, 16, item({0.95f, 0.4f, 0.7f, 1}, kWhite, bar)});
  e.push_back({"hitpoint", 8, 8, [](float x, float y) {
                 const float d = std::hypot(x - 4, y - 4);
                 if (d > 3.8f) return kNone;
                 return d < 2.6f ? kWhite : Rgba{0.9f, 0.1f, 0.1f, 1};
               }});
  e.push_back({"white", 8, 8, [](float, float) { return kWhite; }});
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path out = argc > 1 ? fs::path(argv[1]) : fs::path(QV_SOURCE_DIR) / "assets" / "Sprites";
  constexpr int kWidth = 256, kPad = 2;
  std::vector<Entry> entries = Entries();

  // Shelf packing in listing order, rows from the top.
  int x = kPad, y = kPad, rowH = 0;
  for (Entry& e : entries) {
    if (x + e.w + kPad > kWidth) {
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

  std::vector<std::uint8_t> px(std::size_t(kWidth) * std::size_t(height) * 4, 0);
  constexpr int kSamples = 4;  // per axis
  for (const Entry& e : entries) {
    for (int cy = 0; cy < e.h; ++cy) {
      for (int cx = 0; cx < e.w; ++cx) {
        float r = 0, g = 0, b = 0, a = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            // Cell rows counted from the bottom for the shape.
            const Rgba c = e.shape(float(cx) + (float(sx) + 0.5f) / kSamples,
                                   float(e.h - 1 - cy) + (float(sy) + 0.5f) / kSamples);
            r += c.r * c.a;
            g += c.g * c.a;
            b += c.b * c.a;
            a += c.a;
          }
        }
        const float n = kSamples * kSamples;
        const float alpha = a / n;
        // Un-premultiply so edges keep their colour.
        const float inv = a > 0 ? 1.0f / a : 0.0f;
        const int imgRowFromTop = e.yTop + cy;
        const std::size_t i = (std::size_t(height - 1 - imgRowFromTop) * kWidth + std::size_t(e.x + cx)) * 4;
        px[i + 0] = std::uint8_t(std::lround(std::clamp(r * inv, 0.0f, 1.0f) * 255));
        px[i + 1] = std::uint8_t(std::lround(std::clamp(g * inv, 0.0f, 1.0f) * 255));
        px[i + 2] = std::uint8_t(std::lround(std::clamp(b * inv, 0.0f, 1.0f) * 255));
        px[i + 3] = std::uint8_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
      }
    }
  }

  nlohmann::ordered_json doc;
  doc["$type"] = "SpriteSheet";
  doc["texture"] = "placeholder_generic.png";
  doc["pixelsPerUnit"] = 1;
  doc["filter"] = "bilinear";
  doc["sprites"] = nlohmann::ordered_json::array();
  for (const Entry& e : entries) {
    doc["sprites"].push_back({{"name", e.name}, {"rect", {e.x, e.yTop, e.w, e.h}}, {"pivot", {e.pivotX, e.pivotY}}});
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  if (!eng::WritePngFile((out / "placeholder_generic.png").string(), kWidth, height, px)) return 1;
  const fs::path json = out / "placeholder_generic.json";
  const fs::path tmp = fs::path(json.string() + ".tmp");
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    // One sprite per line keeps diffs of the sheet readable.
    f << "{\n";
    for (const char* key : {"$type", "texture", "pixelsPerUnit", "filter"}) f << "  \"" << key << "\": " << doc[key].dump() << ",\n";
    f << "  \"sprites\": [\n";
    for (std::size_t i = 0; i < doc["sprites"].size(); ++i) {
      f << "    " << doc["sprites"][i].dump() << (i + 1 < doc["sprites"].size() ? ",\n" : "\n");
    }
    f << "  ]\n}\n";
    if (!f) return 1;
  }
  fs::rename(tmp, json, ec);
  if (ec) return 1;
  std::printf("wrote %zu sprites to %s\n", entries.size(), out.string().c_str());
  return 0;
}
