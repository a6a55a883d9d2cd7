// Draws the placeholder page of each character's ending: the sky before
// dawn over the hills, tinted in the character's colour, with a small plane
// flying home towards the light.
//
//   tool_ed_art [assets folder]   (default: <source>/assets)

#include <array>
#include <cmath>

#include "tools/art_kit.h"

namespace {

using namespace art;
namespace fs = std::filesystem;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Ending {
  const char* file;
  std::uint32_t tint;
  float sunX;
};

Rgba Page(float x, float y, const Ending& e) {
  const float h = y / kHeight;
  Rgba c = Mix(Mix(Hex(e.tint), Hex(0x2a2238), 0.55f), Hex(0x0c0e1c), h);
  // The light below the horizon.
  const float ds = std::hypot(x - e.sunX, y - 300);
  c = Mix(c, Mix(Hex(e.tint), Hex(0xf0e0c0), 0.6f), Smooth(260, 20, ds) * 0.7f);
  // Faint stars high up.
  const int gx = int(x / 10), gy = int(y / 10);
  if (h > 0.6f && Hash2(gx, gy, 3) > 0.97f) {
    const float sx = float(gx) * 10 + 5, sy = float(gy) * 10 + 5;
    c = Mix(c, Hex(0xe8e8ff), Smooth(1.6f, 0.4f, std::hypot(x - sx, y - sy)) * (h - 0.5f));
  }
  // Hills in two ranges.
  const float far = 300 + 50 * Fbm(x, 0, kWidth, 3, 3, 7);
  if (y < far) c = Mix(c, Hex(0x14142a), 0.85f);
  const float nearH = 190 + 60 * Fbm(x, 50, kWidth, 2, 4, 9);
  if (y < nearH) c = Hex(0x0a0a16);
  // The plane: a small dark arrow heading for the light.
  const std::vector<std::array<float, 2>> plane = {
      {e.sunX - 90, 520}, {e.sunX - 122, 498}, {e.sunX - 114, 520}, {e.sunX - 122, 542}};
  if (InPolygon(plane, x, y)) c = Mix(c, Hex(0x101018), 0.9f);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path out = AssetsFolder(argc, argv) / "Sprites" / "EDs";
  const Ending endings[] = {
      {"ed_velda.png", 0xc8504a, 330},
      {"ed_taskel.png", 0x4a78c8, 210},
      {"ed_pirell.png", 0x9a5ac8, 380},
      {"ed_wenla.png", 0x4aa88a, 260},
  };
  for (const Ending& e : endings)
    if (!WriteTexture(
            out / e.file, kWidth, kHeight, [&e](float x, float y) { return Page(x, y, e); }, 1))
      return 1;
  return 0;
}
