// Stage 2's background textures for tool_bg_art: the birch wood at night seen
// from above (frosted ground with fallen leaves, birch trunks and their moon
// shadows; a sparse canopy; night mist) and the distance haze, written under
// Sprites/Backgrounds/St02. Cool blue-silver, dark and low in contrast; the
// tiles wrap seamlessly.

#include "tools/art_kit.h"

namespace {

using namespace art;

constexpr float kTile = 512;

// The shortest offset from b to a on the wrapping tile.
float Wrapped(float d) { return d - kTile * std::round(d / kTile); }

// Distance from p to the segment from a along (dx, dy) for length len, and
// how far along it (0..1) the nearest point lies.
float SegmentDistance(float px, float py, float dx, float dy, float len, float& along) {
  const float t = std::clamp(px * dx + py * dy, 0.0f, len);
  along = t / len;
  return std::hypot(px - dx * t, py - dy * t);
}

// Birches stand one to a cell of a 4 x 4 grid, jittered; the moon, low ahead
// and to the right, throws their shadows long toward the near left.
constexpr int kTrees = 4;
constexpr float kCell = kTile / kTrees;
constexpr float kShadowX = -0.42f, kShadowY = -0.91f, kShadowLen = 190;

void TreeAt(int i, int j, float& x, float& y) {
  x = (float(i) + 0.25f + 0.5f * Hash2(i, j, 301)) * kCell;
  y = (float(j) + 0.25f + 0.5f * Hash2(i, j, 302)) * kCell;
}

// The dark rings of birch bark along a trunk, from a position along it.
float BarkMarks(float along, int i, int j) {
  const float k = along * 9 + Hash2(i, j, 303) * 5;
  return Smooth(0.72f, 0.8f, Fbm(k * 20, float(i * 7 + j), kTile, 8, 2, 311));
}

// Frosted ground: blue-grey with a crust of frost, fallen leaves, two fallen
// birch logs and the trunks' long shadows.
Rgba Ground(float x, float y) {
  const float n = Fbm(x, y, kTile, 4, 5, 211);
  Rgba c = Mix(Hex(0x0e1420), Hex(0x18202e), n);
  // Frost crust: paler where a fine field peaks.
  const float f = Fbm(x, y, kTile, 16, 3, 223);
  c = Mix(c, Hex(0x262e3e), Smooth(0.55f, 0.75f, f) * 0.5f);
  // Fallen leaves: small flecks, dry and faded, most of them grey-brown.
  const float l = Fbm(x, y, kTile, 64, 2, 231);
  const float leafTone = Fbm(x, y, kTile, 8, 2, 241);
  c = Mix(c, Mix(Hex(0x2a2624), Hex(0x34302a), leafTone), Smooth(0.7f, 0.78f, l) * 0.7f);
  // The trunks' shadows, under the logs.
  float shadow = 0;
  const float rough = Fbm(x, y, kTile, 32, 2, 251);
  for (int i = 0; i < kTrees; ++i)
    for (int j = 0; j < kTrees; ++j) {
      float tx = 0, ty = 0, along = 0;
      TreeAt(i, j, tx, ty);
      const float d = SegmentDistance(Wrapped(x - tx), Wrapped(y - ty), kShadowX, kShadowY,
                                      kShadowLen * (0.8f + 0.4f * Hash2(i, j, 304)), along);
      // Narrowing and fading toward the far end, its edge ragged where it
      // falls over leaves and frost.
      const float ragged = d + (rough - 0.5f) * 6;
      shadow = std::max(shadow, Smooth(8 - 4 * along, 3 - 2 * along, ragged) * (1 - 0.7f * along));
    }
  c = Mix(c, Hex(0x060a12), shadow * 0.75f);
  // Two fallen logs across the tile, silver with dark bark rings.
  const float logs[2][4] = {{96, 372, 0.94f, 0.34f}, {330, 132, -0.57f, 0.82f}};
  for (int k = 0; k < 2; ++k) {
    float along = 0;
    const float d =
        SegmentDistance(Wrapped(x - logs[k][0]), Wrapped(y - logs[k][1]), logs[k][2], logs[k][3], 150, along);
    const float body = Smooth(5.5f, 4.0f, d);
    if (body > 0) {
      Rgba bark = Mix(Hex(0x343a46), Hex(0x424852), Smooth(4, -4, d));
      bark = Mix(bark, Hex(0x16181e), BarkMarks(along, k, 9) * 0.8f);
      c = Mix(c, bark, body);
    }
  }
  return c;
}

// The birches seen from above as the camera leans forward: each white trunk
// runs from under its crown toward the viewer, fading into the dark below,
// and the sparse crown over it is a few clumps of pale leaves on thin
// branches, the ground showing between.
Rgba Canopy(float x, float y) {
  Rgba c = kNone;
  for (int i = 0; i < kTrees; ++i)
    for (int j = 0; j < kTrees; ++j) {
      // Crowns stand apart from the shadows' trunks on the ground, offset so
      // the wood does not look planted in rows.
      float tx = 0, ty = 0;
      TreeAt((i + 1) % kTrees, (j + 2) % kTrees, tx, ty);
      tx += kCell * 0.5f;
      const float dx = Wrapped(x - tx), dy = Wrapped(y - ty);
      const float d = std::hypot(dx, dy);
      const float r = 44 + 20 * Hash2(i, j, 401);
      const float lean = (Hash2(i, j, 404) - 0.5f) * 0.3f;
      const float len = 90 + 40 * Hash2(i, j, 405);
      float along = 0;
      const float fromTrunk = SegmentDistance(dx, dy, std::sin(lean), -std::cos(lean), len, along);
      if (d > r + 12 && fromTrunk > 6) continue;
      Rgba t = kNone;
      const float width = 2.2f + 1.6f * along;
      const float trunk = Smooth(width + 1, width - 0.5f, fromTrunk) * Smooth(1.0f, 0.35f, along);
      if (trunk > 0) {
        Rgba bark = Mix(Hex(0x5e6670), Hex(0x4a525c), Smooth(-width, width, dx));
        bark = Mix(bark, Hex(0x1a1c22), BarkMarks(along, i, j) * 0.85f);
        t = WithAlpha(bark, trunk);
      }
      // Branches: a few thin strokes from the top outward, fading.
      const float a = std::atan2(dy, dx);
      const float spokes = 3 + std::floor(Hash2(i, j, 402) * 2);
      const float phase = Hash2(i, j, 403) * 2 * kPi;
      const float s = std::abs(std::sin((a + phase) * spokes * 0.5f)) * d;
      const float branch = Smooth(1.8f, 0.6f, s) * Smooth(r * 0.7f, r * 0.15f, d);
      if (branch > 0) t = Over(WithAlpha(Hex(0x4c545e), branch * 0.8f), t);
      // Leaves: clumps that thin out toward the crown's edge.
      const float leaf = Fbm(x, y, kTile, 32, 3, 411);
      const float edge = Smooth(r + 8, r * 0.3f, d + (leaf - 0.5f) * 30);
      const float clump = Smooth(0.48f, 0.58f, leaf) * edge;
      if (clump > 0)
        t = Over(WithAlpha(Mix(Hex(0x28323e), Hex(0x3a4450), Fbm(x, y, kTile, 16, 2, 421)), clump * 0.85f), t);
      if (t.a > 0) c = Over(t, c);
    }
  return c;
}

// Night mist in slow wisps, pale blue.
Rgba Mist(float x, float y) {
  const float n = Fbm(x, y, kTile, 3, 5, 511);
  const float a = Smooth(0.5f, 0.78f, n) * 0.3f;
  return WithAlpha(Hex(0x8c9cb8), a);
}

// Moonlit haze in the distance: clear near (bottom), thick far (top).
Rgba Fog(float, float y) { return WithAlpha(Hex(0x161e30), Smooth(0, 256, y) * 0.9f); }

const RegisterStageTextures kStage2("St02", {{"ground.png", 512, 512, Ground},
                                             {"canopy.png", 512, 512, Canopy},
                                             {"mist.png", 512, 512, Mist},
                                             {"fog.png", 8, 256, Fog}});

}  // namespace
