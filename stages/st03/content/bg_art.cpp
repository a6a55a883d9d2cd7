// Stage 3's background textures for tool_bg_art: the drowned lake at night
// seen from above (the palace's roofs and walls on the bed, the rippled water
// over them, mist banks), the distance haze and the moon's broken reflection,
// written under Sprites/Backgrounds/St03. Deep teal and slate, dark and low in
// contrast; the tiles wrap seamlessly.

#include "tools/art_kit.h"

namespace {

using namespace art;

constexpr float kTile = 512;

// Position on the wrapping tile, 0..kTile.
float Wrap(float v) { return v - kTile * std::floor(v / kTile); }

// A hipped roof over the rect (x0, y0) to (x1, y1): 0 outside, else the
// shade of the facet the point lies on (lit from the upper right) with rows
// of tiles along it, and the ridges darker.
float Roof(float x, float y, float x0, float y0, float x1, float y1, float& cover) {
  const float l = x - x0, r = x1 - x, b = y - y0, t = y1 - y;
  const float d = std::min(std::min(l, r), std::min(b, t));
  cover = Smooth(-1.0f, 1.0f, d);
  if (cover <= 0) return 0;
  float shade = 0.55f;
  if (d == r) shade = 0.85f;
  if (d == t) shade = 0.75f;
  if (d == l) shade = 0.35f;
  if (d == b) shade = 0.45f;
  // Rows of tiles: lines parallel to the eaves.
  const float rows = std::abs(std::fmod(d, 6.0f) - 3.0f) / 3.0f;
  shade *= 0.85f + 0.15f * Smooth(0.2f, 0.6f, rows);
  // Ridges: where two facets meet.
  const float e[4] = {l, r, b, t};
  float second = 1e9f;
  for (float v : e)
    if (v != d) second = std::min(second, v);
  shade *= 0.7f + 0.3f * Smooth(0.0f, 2.0f, second - d);
  return shade;
}

// The lake bed: silt in murky teal, the drowned palace on it (its halls'
// roofs round a court, walls and a gate path), all dimmed by the water.
Rgba Bed(float x, float y) {
  const float n = Fbm(x, y, kTile, 4, 5, 611);
  Rgba c = Mix(Hex(0x061012), Hex(0x0c1a1e), n);
  // The palace stands off the middle of the flight, so no wall runs under
  // the moon's path. Halls: one to each quarter of the tile, different
  // sizes, all square to the palace's axis.
  const float px = Wrap(x + 160);
  const float halls[4][4] = {{40, 60, 200, 170}, {300, 40, 470, 150}, {60, 300, 170, 470}, {270, 280, 480, 430}};
  float roof = 0, cover = 0;
  for (const auto& h : halls) {
    float k = 0;
    const float s = Roof(px, y, h[0], h[1], h[2], h[3], k);
    if (k > cover) {
      cover = k;
      roof = s;
    }
  }
  // Walls round the courts, on the tile's quarter lines, with a gate in
  // each stretch and a paved path through the gates.
  auto toLine = [](float v, float at) { return std::abs(Wrap(v - at + 8) - 8); };
  auto toGate = [](float v) { return std::min(std::abs(Wrap(v - 128 + 64) - 64), std::abs(Wrap(v - 384 + 64) - 64)); };
  const float gateX = toGate(px), gateY = toGate(y);
  const float wall = std::max(Smooth(3, 1.5f, std::min(toLine(px, 0), toLine(px, 256))) * Smooth(10, 14, gateY),
                              Smooth(3, 1.5f, std::min(toLine(y, 0), toLine(y, 256))) * Smooth(10, 14, gateX));
  const float path = std::max(Smooth(9, 7, gateX), Smooth(9, 7, gateY));
  c = Mix(c, Hex(0x102428), path * 0.5f);
  c = Mix(c, Hex(0x1e3638), wall * 0.85f);
  c = Mix(c, Mix(Hex(0x10262a), Hex(0x2a4446), roof), cover * 0.9f);
  // Silt and weed over everything, thicker in patches.
  const float silt = Fbm(x, y, kTile, 6, 4, 621);
  c = Mix(c, Hex(0x081416), Smooth(0.5f, 0.75f, silt) * 0.5f);
  return c;
}

// The water's surface: a dark teal film with wavelets, the bed showing
// through. Wavelets run mostly across the view, bent by a slow field and
// broken into short crests.
Rgba Water(float x, float y) {
  const float n = Fbm(x, y, kTile, 4, 4, 711);
  const float w = y * 36 / kTile + Fbm(x, y, kTile, 4, 3, 721) * 5;
  const float crest = std::pow(std::abs(std::sin(w * kPi)), 10.0f) * Smooth(0.45f, 0.65f, Fbm(x, y, kTile, 16, 2, 731));
  Rgba c = Mix(Hex(0x0a1c22), Hex(0x10262c), n);
  c = Mix(c, Hex(0x36525a), crest);
  return WithAlpha(c, 0.3f + 0.4f * crest);
}

// Mist banks lying on the water, slate grey, broad and soft.
Rgba Mist(float x, float y) {
  const float n = Fbm(x, y, kTile, 2, 5, 811);
  const float a = Smooth(0.48f, 0.8f, n) * 0.34f;
  return WithAlpha(Hex(0x7c8c96), a);
}

// Haze over the far lake: clear near (bottom), thick far (top).
Rgba Fog(float, float y) { return WithAlpha(Hex(0x0e181e), Smooth(0, 256, y) * 0.9f); }

// The moon's reflection: short glints across the moon's path on the water,
// two to a row, over a faint glow; it tiles, and the layer fades it out at
// its edges.
Rgba Moon(float x, float y) {
  constexpr float kSize = 256, kRow = 8;
  const int row = int(std::floor(y / kRow));
  const float across = Smooth(3.0f, 1.2f, std::abs(y - (float(row) + 0.5f) * kRow));
  float glint = 0;
  for (int k = 0; k < 2; ++k) {
    const float len = 24 + 56 * Hash2(row, k, 911);
    const float at = Hash2(row, k, 912) * kSize;
    const float d = std::abs(x - at - kSize * std::round((x - at) / kSize));
    glint = std::max(glint, Smooth(len / 2, len / 2 - 12, d));
  }
  glint *= across;
  return WithAlpha(Mix(Hex(0x7e94a0), Hex(0xb8c6cc), glint), 0.2f + 0.8f * glint);
}

const RegisterStageTextures kStage3("St03", {{"ground.png", 512, 512, Bed},
                                             {"water.png", 512, 512, Water},
                                             {"mist.png", 512, 512, Mist},
                                             {"fog.png", 8, 256, Fog},
                                             {"moon.png", 256, 256, Moon}});

}  // namespace
