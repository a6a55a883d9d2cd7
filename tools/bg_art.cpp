// Draws the background textures: each stage's scene textures (registered by
// stages/<stage>/content/bg_art.cpp, linked into this tool), the spell card
// background, the title and run set-up backgrounds. Everything here sits
// behind bullets, so it stays dark, low in contrast and away from the bullet
// colours' saturation. Tiles wrap seamlessly.
//
//   tool_bg_art [assets folder]   (default: <source>/assets)

#include "tools/art_kit.h"

namespace {

using namespace art;
namespace fs = std::filesystem;

constexpr float kTile = 512;

// Spell card background: a dark violet field of slow rings and a lattice.
Rgba SpellBg(float x, float y) {
  const float n = Fbm(x, y, kTile, 4, 4, 97);
  Rgba c = Mix(Hex(0x120c1e), Hex(0x20142e), n);
  const float gx = std::fmod(x + y, 64.0f), gy = std::fmod(x - y + 512.0f, 64.0f);
  const float line = std::max(1 - Smooth(0, 1.5f, std::abs(gx - 32)), 1 - Smooth(0, 1.5f, std::abs(gy - 32)));
  c = Mix(c, Hex(0x3a2850), line * 0.5f);
  // Rings round the tile's centre and corners, so the tile wraps.
  float best = 1e9f;
  for (float cx : {0.0f, 256.0f, 512.0f})
    for (float cy : {0.0f, 256.0f, 512.0f}) {
      if ((cx == 256) != (cy == 256)) continue;
      best = std::min(best, std::hypot(x - cx, y - cy));
    }
  const float ring = std::abs(std::fmod(best, 48.0f) - 24) / 24;
  c = Mix(c, Hex(0x2e2044), Smooth(0.8f, 1.0f, ring) * 0.6f);
  return c;
}

// Title background at 1080x1920: night sky, stars, a pale moon, hills.
Rgba TitleBg(float x, float y) {
  const float h = y / 1920;
  Rgba c = Mix(Hex(0x0a0c1a), Hex(0x1a1838), h);
  c = Mix(c, Hex(0x2a2040), Smooth(0.45f, 0.25f, h) * 0.6f);
  // Stars from a hashed grid; brighter ones are rarer.
  const int gx = int(x / 12), gy = int(y / 12);
  const float r = Hash2(gx, gy, 5);
  if (r > 0.93f && h > 0.3f) {
    const float sx = float(gx) * 12 + 2 + Hash2(gx, gy, 6) * 8, sy = float(gy) * 12 + 2 + Hash2(gx, gy, 7) * 8;
    const float d = std::hypot(x - sx, y - sy);
    const float size = 0.6f + (r - 0.93f) * 20;
    if (d < size + 1) c = Mix(c, Hex(0xe8e8ff), std::min(1.0f, size + 1 - d) * (0.4f + (r - 0.93f) * 8));
  }
  // The moon with a soft halo.
  const float dm = std::hypot(x - 760, y - 1480);
  c = Mix(c, Hex(0x3a3660), Smooth(420, 120, dm) * 0.5f);
  if (dm < 110) {
    const float crater = Fbm(x, y, 256, 6, 3, 13);
    c = Mix(Hex(0xd8d4c8), Hex(0xb8b4b0), crater);
    c = Mix(c, Hex(0x3a3660), Smooth(100, 110, dm));
  }
  // Two ranges of hills, the nearer darker.
  const float far = 560 + 90 * Fbm(x, 0, 1080, 3, 3, 3);
  if (y < far) c = Mix(c, Hex(0x14142a), 0.85f);
  // A line of firs on the far ridge, the wood of the first stage.
  for (int k = -1; k <= 1; ++k) {
    const int cell = int(std::floor(x / 34)) + k;
    const float cx = float(cell) * 34 + 17 + (Hash2(cell, 1, 17) - 0.5f) * 14;
    const float base = 560 + 90 * Fbm(cx, 0, 1080, 3, 3, 3) - 30;
    const float h = 70 + Hash2(cell, 2, 17) * 90;
    const float up = y - base;
    if (up > 0 && up < h && std::abs(x - cx) < (h - up) * 0.28f + 1.5f) c = Mix(c, Hex(0x0e0e20), 0.92f);
  }
  const float nearH = 380 + 120 * Fbm(x, 100, 1080, 2, 4, 9);
  if (y < nearH) c = Mix(Hex(0x0a0a16), Hex(0x0e0e1e), y / nearH);
  return c;
}

// Run set-up background at 1080x2400: one tint per difficulty from the bottom
// (Easy) to the top (Lunatic), slow clouds and slanted light; the title glides
// it so the chosen difficulty's band fills the screen.
Rgba SetupBg(float x, float y) {
  static const Rgba kBands[] = {Hex(0x0e2a2a), Hex(0x101e3a), Hex(0x33200e), Hex(0x2e0e22)};
  const float band = std::clamp((y - 300) / 600, 0.0f, 3.0f);
  const int lo = std::min(2, int(band));
  Rgba c = Mix(kBands[lo], kBands[lo + 1], Smooth(0.3f, 0.7f, band - float(lo)));
  const float n = Fbm(x, y, 512, 3, 4, 131);
  c = Mix(c, Hex(0x05060c), (1 - n) * 0.45f);
  const float streak = std::abs(std::fmod(x * 0.5f + y + 4800.0f, 240.0f) - 120) / 120;
  c = Mix(c, Hex(0x8890b0), Smooth(0.85f, 1.0f, streak) * 0.07f);
  return c;
}

bool Write(const fs::path& file, int w, int h, Rgba (*f)(float, float)) {
  return WriteTexture(
      file, w, h, [f](float x, float y) { return f(x, y); }, 1);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path assets = AssetsFolder(argc, argv);
  const fs::path bg = assets / "Sprites" / "Backgrounds";
  for (const StageTextureSet& set : StageTextureSets())
    for (const StageTexture& t : set.textures)
      if (!Write(bg / set.folder / t.file, t.width, t.height, t.draw)) return 1;
  if (!Write(bg / "spell_bg.png", 512, 512, SpellBg)) return 1;
  if (!Write(bg / "title_bg.png", 1080, 1920, TitleBg)) return 1;
  if (!Write(bg / "setup_bg.png", 1080, 2400, SetupBg)) return 1;
  return 0;
}
