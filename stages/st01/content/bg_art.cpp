// Stage 1's background textures for tool_bg_art: the wood at dusk seen from
// above (ground, tree canopy, mist) and the distance fog, written under
// Sprites/Backgrounds/St01. Dark, low in contrast and away from the bullet
// colours' saturation; the tiles wrap seamlessly.

#include "tools/art_kit.h"

namespace {

using namespace art;

constexpr float kTile = 512;

// Mossy ground seen from above: two dark greens and a grey, a few worn paths.
Rgba Ground(float x, float y) {
  const float n = Fbm(x, y, kTile, 4, 5, 11);
  const float m = Fbm(x, y, kTile, 8, 3, 23);
  Rgba c = Mix(Hex(0x121a1a), Hex(0x1e2a26), n);
  c = Mix(c, Hex(0x262a2c), Smooth(0.55f, 0.75f, m) * 0.6f);
  // Paths: where a low-frequency field crosses its middle.
  const float p = Fbm(x, y, kTile, 2, 3, 37);
  const float path = 1 - Smooth(0.0f, 0.035f, std::abs(p - 0.5f));
  c = Mix(c, Hex(0x2a2a26), path * 0.55f);
  // Small stones.
  const float s = Fbm(x, y, kTile, 32, 2, 51);
  c = Mix(c, Hex(0x2a2e32), Smooth(0.78f, 0.86f, s) * 0.35f);
  return c;
}

// Tree canopy seen from above: clumps of dark leaves, see-through between.
Rgba Canopy(float x, float y) {
  const float n = Fbm(x, y, kTile, 4, 5, 61);
  const float a = Smooth(0.44f, 0.52f, n);
  if (a <= 0) return kNone;
  const float leaf = Fbm(x, y, kTile, 32, 2, 71);
  Rgba c = Mix(Hex(0x0c1412), Hex(0x1a2824), leaf * Smooth(0.55f, 0.8f, n));
  return WithAlpha(c, a * 0.92f);
}

// Mist wisps, pale and faint, stretched along the scroll.
Rgba Mist(float x, float y) {
  const float n = Fbm(x, y, kTile, 3, 5, 83);
  const float a = Smooth(0.45f, 0.75f, n) * 0.28f;
  return WithAlpha(Hex(0x8a98a8), a);
}

// Distance fog: transparent near (bottom), thick far (top).
Rgba Fog(float, float y) { return WithAlpha(Hex(0x141a24), Smooth(0, 256, y) * 0.9f); }

const RegisterStageTextures kStage1("St01", {{"ground.png", 512, 512, Ground},
                                             {"canopy.png", 512, 512, Canopy},
                                             {"mist.png", 512, 512, Mist},
                                             {"fog.png", 8, 256, Fog}});

}  // namespace
