// Draws the pictures of the endings: the dawn the four share (the sun sinking
// through the sea of cloud below the fortress), each character's flight home
// (the sky before dawn over the hills, tinted in the character's colour, a
// small plane heading for the light) and each one's first morning at home.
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

// The shared first page: the freed sun sinks into the sea of cloud at dawn,
// sparks of the broken wings drifting down past the fortress's dark towers.
Rgba Dawn(float x, float y) {
  const float h = y / kHeight;
  Rgba c = Mix(Hex(0xf4c27a), Hex(0x3a3a78), Smooth(0.35f, 1.0f, h));
  c = Mix(c, Hex(0x1c1c44), Smooth(0.75f, 1.0f, h) * 0.6f);
  const float sunX = 300, sunY = 420;
  const float ds = std::hypot(x - sunX, y - sunY);
  c = Mix(c, Hex(0xfff2d0), Smooth(60, 40, ds));
  c = Mix(c, Hex(0xffd890), Smooth(320, 50, ds) * 0.55f);
  // Rays from the sun, faint.
  const float ang = std::atan2(y - sunY, x - sunX);
  c = Mix(c, Hex(0xfff0c8), (0.5f + 0.5f * std::cos(ang * 14.0f)) * Smooth(420, 80, ds) * 0.12f);
  // The cloud sea: rolling tops, lit from the sun's side.
  const float top = 380 + 40 * Fbm(x, 0, kWidth, 4, 4, 21) + 14 * std::sin(x * 0.03f);
  if (y < top) {
    const float depth = (top - y) / 380.0f;
    const float n = Fbm(x, y, kWidth, 5, 4, 22);
    Rgba cloud = Mix(Hex(0xfde0b0), Hex(0x8a7aa8), Smooth(0.0f, 0.9f, depth + 0.3f * (n - 0.5f)));
    cloud = Mix(cloud, Hex(0xfff4dc), Smooth(200, 20, std::abs(x - sunX)) * Smooth(0.25f, 0.0f, depth) * 0.7f);
    c = Mix(c, cloud, Smooth(0.0f, 6.0f, top - y));
  }
  // The fortress's towers at the left edge, dark against the light: three
  // spires with pointed roofs, a few windows still lit from the long night.
  struct Spire {
    float x, halfWidth, top;
  };
  for (const Spire& t : {Spire{28, 26, 760}, Spire{78, 18, 640}, Spire{118, 12, 560}}) {
    const float roof = t.top + t.halfWidth * 2.4f * (1.0f - std::abs(x - t.x) / t.halfWidth);
    if (std::abs(x - t.x) < t.halfWidth && y > 300 && y < roof) {
      c = Mix(c, Hex(0x1a1830), 0.94f);
      const int wx = int((x - t.x + t.halfWidth) / 8), wy = int(y / 22);
      if (y < t.top - 20 && Hash2(wx, wy, int(t.x)) > 0.95f && std::fmod(x - t.x + t.halfWidth, 8.0f) > 3 &&
          std::fmod(y, 22.0f) > 10)
        c = Mix(c, Hex(0xffc870), 0.8f);
    }
  }
  // Sparks drifting down.
  const int gx = int(x / 18), gy = int(y / 18);
  if (Hash2(gx, gy, 23) > 0.94f) {
    const float sx = float(gx) * 18 + 9 * Hash2(gx, gy, 24), sy = float(gy) * 18 + 9 * Hash2(gx, gy, 25);
    c = Mix(c, Hex(0xfff8e0), Smooth(2.4f, 0.6f, std::hypot(x - sx, y - sy)) * Smooth(300, 700, y));
  }
  return c;
}

// What each character's morning at home shows beside the hills and the sun.
enum class Home { Campfire, Observatory, Cottage, Lake };

struct Morning {
  const char* file;
  std::uint32_t tint;
  float sunX;
  Home home;
};

// A first morning: a clear sky, the sun over green hills, and the character's
// home in her colour.
Rgba MorningPage(float x, float y, const Morning& m) {
  const float h = y / kHeight;
  Rgba c = Mix(Hex(0xfbe6c0), Hex(0x6aa6e0), Smooth(0.3f, 0.95f, h));
  const float ds = std::hypot(x - m.sunX, y - 640);
  c = Mix(c, Hex(0xfffbe8), Smooth(44, 30, ds));
  c = Mix(c, Hex(0xfff0c0), Smooth(220, 40, ds) * 0.45f);
  // Soft clouds high up.
  const float cl = Fbm(x, y * 2.2f, kWidth, 3, 4, 31);
  c = Mix(c, Hex(0xffffff), Smooth(0.58f, 0.75f, cl) * Smooth(0.55f, 0.8f, h) * 0.6f);
  if (m.home == Home::Lake) {
    // The pale moon stays in the morning sky beside the sun.
    const float dm = std::hypot(x - 420, y - 800);
    const float bite = std::hypot(x - 432, y - 806);
    if (dm < 26 && bite > 22) c = Mix(c, Hex(0xf4f6ff), 0.75f * Smooth(26, 24, dm));
  }
  const float far = 330 + 40 * Fbm(x, 0, kWidth, 3, 3, 32);
  if (y < far) c = Mix(Hex(0x7aa08a), Hex(0xa8c89a), Smooth(far - 80, far, y));
  const float nearH = 230 + 50 * Fbm(x, 50, kWidth, 2, 4, 33);
  if (y < nearH) c = Mix(Hex(0x3c6a3a), Hex(0x5e8c48), Smooth(nearH - 120, nearH, y));
  const Rgba tint = Hex(m.tint);
  switch (m.home) {
    case Home::Campfire: {
      // A camp on the hill: a tent in her colour and the last thread of smoke.
      const std::vector<std::array<float, 2>> tent = {{150, 250}, {230, 250}, {190, 320}};
      if (InPolygon(tent, x, y)) c = Mix(tint, Hex(0x2a1a18), (x - 150) / 160.0f);
      const float sx = 262 + 10 * std::sin(y * 0.04f);
      if (y > 252 && y < 520) c = Mix(c, Hex(0xe8e4e0), Smooth(5, 1, std::abs(x - sx)) * Smooth(520, 260, y) * 0.6f);
      if (std::hypot(x - 262, y - 252) < 7) c = Mix(c, Hex(0xffb040), 0.9f);
      break;
    }
    case Home::Observatory: {
      // A round tower with a dome and the slit of its telescope.
      if (std::abs(x - 380) < 34 && y < 420 && y > 220) c = Mix(Hex(0xd8d4cc), Hex(0x9a968e), (x - 346) / 68.0f);
      if (std::hypot(x - 380, y - 420) < 40 && y >= 420) c = Mix(tint, Hex(0x1c2840), (x - 340) / 100.0f);
      if (std::abs(x - 380) < 5 && y > 420 && y < 458) c = Hex(0x141c2c);
      if (std::abs(x - 380) < 9 && y > 300 && y < 330) c = Mix(c, Hex(0xffe6a0), 0.8f);
      break;
    }
    case Home::Cottage: {
      // A cottage under a big tree, its roof in her colour, smoke rising.
      if (x > 200 && x < 300 && y > 220 && y < 290) c = Mix(Hex(0xe8d8b8), Hex(0xb8a888), (x - 200) / 100.0f);
      const std::vector<std::array<float, 2>> roof = {{188, 290}, {312, 290}, {250, 340}};
      if (InPolygon(roof, x, y)) c = Mix(tint, Hex(0x301838), (y - 290) / 120.0f);
      if (x > 240 && x < 260 && y > 220 && y < 256) c = Hex(0x5a3a28);
      const float crown = std::hypot((x - 380) * 0.9f, y - 400) - 90 * (0.8f + 0.3f * Fbm(x, y, kWidth, 6, 3, 34));
      if (crown < 0) c = Mix(Hex(0x2e5a2a), Hex(0x4c8a3c), Smooth(300, 480, y));
      if (std::abs(x - 380) < 10 && y < 330 && y > 210) c = Hex(0x4a3222);
      const float sx = 284 + 8 * std::sin(y * 0.05f);
      if (y > 320 && y < 560) c = Mix(c, Hex(0xf0f0f0), Smooth(5, 1, std::abs(x - sx)) * Smooth(560, 330, y) * 0.55f);
      break;
    }
    case Home::Lake: {
      // A still lake between the hills holding the sky, with a jetty.
      if (SdEllipse(x, y, 270, 250, 240, 40) > 0 && y < 280) {
        Rgba water = Mix(Hex(0x7aaed8), Hex(0x4a7ab0), (280 - y) / 80.0f);
        water = Mix(water, Hex(0xfff6d8), Smooth(30, 4, std::abs(x - m.sunX)) * 0.6f);
        water = Mix(water, Hex(0xffffff), 0.15f * (0.5f + 0.5f * std::sin(y * 1.3f + x * 0.05f)));
        c = water;
      }
      if (x > 100 && x < 210 && y > 248 && y < 256) c = Mix(tint, Hex(0x3a2a20), 0.5f);
      if (y > 222 && y < 256 && (std::abs(x - 120) < 3 || std::abs(x - 190) < 3)) c = Hex(0x3a2a20);
      break;
    }
  }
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
  if (!WriteTexture(out / "ed_dawn.png", kWidth, kHeight, Dawn, 1)) return 1;
  const Morning mornings[] = {
      {"ed_velda_home.png", 0xc8504a, 420, Home::Campfire},
      {"ed_taskel_home.png", 0x4a78c8, 150, Home::Observatory},
      {"ed_pirell_home.png", 0x9a5ac8, 120, Home::Cottage},
      {"ed_wenla_home.png", 0x4aa88a, 260, Home::Lake},
  };
  for (const Morning& m : mornings)
    if (!WriteTexture(
            out / m.file, kWidth, kHeight, [&m](float x, float y) { return MorningPage(x, y, m); }, 1))
      return 1;
  return 0;
}
