// Stage 6's background textures for tool_bg_art: the fortress by night (its
// curtain wall with lit windows and banners, a near tower, the starry sky
// with the keep's far spires), the climb through the clouds (a cloud sheet,
// the wall of cloud behind it, a sparkle) and the dawn above
// them (the sky with the sun low on the horizon, the sea of clouds, a higher
// deck of billows, the warm haze toward the horizon and the sun's light on
// them). Written under
// Sprites/Backgrounds/St06. Cold blue stone and ivory by night, rose and
// muted gold at dawn; dark and low in contrast, the sun kept small.

#include "tools/art_kit.h"

namespace {

using namespace art;

// The shortest offset of v from the origin on a wrap of `period`.
float Around(float v, float period) { return v - period * std::round(v / period); }

// 32 pixels a unit on the fortress's wall and tower.
constexpr float kPx = 32;

// Stone in coursed blocks, cold blue grey; x and y in units.
Rgba Blocks(float x, float y, int seed, float light) {
  const float course = std::floor(y / 0.6f);
  const float bx = Around(x + (int(course) % 2 ? 0.6f : 0.0f), 1.2f), by = y - (course + 0.5f) * 0.6f;
  const float joint = std::min(0.6f - std::abs(bx), 0.3f - std::abs(by));
  const float n = Fbm(x * kPx, y * kPx, 512, 16, 3, seed);
  const float block = Hash2(int(std::floor((x + (int(course) % 2 ? 0.6f : 0.0f)) / 1.2f)), int(course), seed + 7);
  Rgba c = Mix(Mix(Hex(0x161b27), Hex(0x222a38), n), Hex(0x2e3646), light + 0.15f * block);
  return Mix(c, Hex(0x0a0d14), Smooth(0.06f, 0.0f, joint) * 0.7f);
}

// An arched window, w wide, its sill at dy 0 and the arch's spring at h; lit
// ones glow a dim gold, the rest are dark. Alpha 0 outside.
Rgba Window(float dx, float dy, float w, float h, bool lit) {
  const float hw = w / 2;
  const float r = dy > h ? std::hypot(dx, dy - h) : std::abs(dx);
  if (dy < 0 || r > hw + 0.12f) return kNone;
  if (r > hw) return Hex(0x3a4252);  // the frame's lighter stone
  if (!lit) return Hex(0x080a10);
  // Mullion and transom.
  if (std::abs(dx) < 0.04f || std::abs(dy - h * 0.55f) < 0.04f) return Hex(0x2a2418);
  const float warm = Smooth(0.0f, h + hw, dy) * 0.5f + 0.5f;
  return Mix(Hex(0x3e2e1c), Hex(0x5e4828), warm);
}

// The soft pool of light a lit window throws on the stone round it.
float WindowGlow(float dx, float dy, float w, float h) {
  const float d = std::hypot(dx * 0.8f, (dy - h * 0.6f) * 0.5f);
  return Smooth(w * 1.6f, 0.0f, d) * 0.22f;
}

// A hanging banner from its rod (dy 0) down `len` units, w wide:
// dusky ivory with a gold rim and the fortress lord's sun on it.
Rgba Banner(float dx, float dy, float w, float len) {
  const float hw = w / 2;
  if (std::abs(dx) > hw || dy > 0) return kNone;
  const float down = -dy;
  // Swallowtailed: 0.7 shorter in the middle than at the edges.
  if (down > len - 0.7f * (1 - std::abs(dx) / hw)) return kNone;
  // A fold across, darker in the folds.
  const float fold = 0.85f + 0.15f * std::cos(dx / hw * kPi * 1.5f);
  Rgba c = Mix(Hex(0x363440), Hex(0x44424a), fold);
  if (hw - std::abs(dx) < 0.12f) c = Hex(0x4a3e2a);
  // The sun: a disc and eight rays.
  const float sy = down - 1.6f, sr = std::hypot(dx, sy);
  const float ang = std::atan2(sy, dx);
  const float ray = std::abs(std::cos(ang * 4.0f));
  if (sr < 0.3f) {
    c = Hex(0x5a4a2c);
  } else if (sr < 0.55f && ray > 0.8f) {
    c = Mix(c, Hex(0x4e4230), 0.8f);
  }
  // The rod it hangs from.
  if (down < 0.1f) c = Hex(0x2a2418);
  return c;
}

// The curtain wall, 18 x 32 units (x -9..9, y -8..24), over 576 x 1024: the
// wall up to its battlements at 13, windows in rows, two banners, a gatehouse
// in the middle rising to 20; clear above.
constexpr float kWallTop = 13.0f, kGateTop = 20.0f;

Rgba Wall(float px, float py) {
  const float x = px / kPx - 9, y = py / kPx - 8;
  const float ax = std::abs(x);
  const bool gate = ax < 3.0f;
  const float top = gate ? kGateTop : kWallTop;
  const bool crenel = std::abs(Around(x + 0.35f, 1.4f)) < 0.3f;
  if (y > top + 0.8f || (y > top && crenel)) return kNone;
  Rgba c = Blocks(x, y, 6101, gate ? 0.12f : 0.05f);
  // The gatehouse stands out of the wall: its edges lit a little, shade beside it.
  if (gate && ax > 2.8f) c = Mix(c, Hex(0x3a4252), 0.5f);
  if (!gate && ax < 3.5f) c = Mix(c, Hex(0x080a10), Smooth(3.5f, 3.0f, ax) * 0.4f);
  // A string course under the battlements, and one lower down.
  for (float course : {top - 0.5f, 2.0f})
    if (std::abs(y - course) < 0.15f) c = Mix(Hex(0x343c4c), Hex(0x1a1f2a), Smooth(-0.15f, 0.15f, course - y));
  // Windows: rows every 4 units, a column every 2.5, some dark.
  if (!gate) {
    const float col = Around(x - 1.25f, 2.5f), row = Around(y - 1.0f, 4.0f);
    const int ci = int(std::round((x - 1.25f - col) / 2.5f)), ri = int(std::round((y - 1.0f - row) / 4.0f));
    const bool banner = std::abs(ax - 4.3f) < 1.0f && y > 4.0f;
    if (!banner && y < top - 1.5f) {
      const bool lit = Hash2(ci, ri, 6111) > 0.35f;
      if (lit) c = Mix(c, Hex(0x4a3a28), WindowGlow(col, row + 0.9f, 0.7f, 1.1f));
      const Rgba w = Window(col, row + 0.9f, 0.7f, 1.1f, lit);
      if (w.a > 0) c = w;
    }
  } else {
    // The gatehouse: its great window high up, a pair below, the gate's arch at the foot.
    const Rgba great = Window(x, y - 15.0f, 1.4f, 1.8f, true);
    if (great.a > 0) c = great;
    for (float wy : {3.5f, 8.5f})
      for (float wx : {-1.4f, 1.4f}) {
        const bool lit = wy > 5.0f || wx > 0;
        if (lit) c = Mix(c, Hex(0x4a3a28), WindowGlow(x - wx, y - wy, 0.7f, 1.2f));
        const Rgba w = Window(x - wx, y - wy, 0.7f, 1.2f, lit);
        if (w.a > 0) c = w;
      }
    const Rgba arch = Window(x, y + 8.0f, 3.2f, 3.6f, false);
    if (arch.a > 0) c = arch;
  }
  // The banners from just under the battlements.
  for (float bx : {-4.3f, 4.3f}) {
    const Rgba b = Banner(x - bx, y - (kWallTop - 0.7f), 1.5f, 8.0f);
    if (b.a > 0) c = b;
  }
  // Night falls darker toward the wall's foot.
  return Mix(c, Hex(0x06080c), Smooth(4.0f, -8.0f, y) * 0.45f);
}

// A near tower's face, 2.5 x 32 units (y -6..26) over 80 x 1024: its inner edge
// (toward the field's middle) on the left, round-shaded, narrow lit slits, a
// crenellated top at 15 under a pointed roof to 20; clear around it.
constexpr float kTowerTop = 15.0f;

Rgba Tower(float px, float py) {
  const float x = px / kPx, y = py / kPx - 6;
  // Round: the face is shaded toward both edges, most toward the inner one.
  const float u = x / 2.5f;
  if (y > kTowerTop) {
    // The roof: slate, narrowing to the spire.
    const float h = (y - kTowerTop - 0.4f) / 5.0f;
    const float half = 1.3f * (1 - h);
    if (y < kTowerTop + 0.4f) return Mix(Hex(0x2a3242), Hex(0x161b27), u);
    if (h > 1 || std::abs(x - 1.25f) > half) return kNone;
    const float shingle = std::abs(Around(y * 2.5f + (int(std::floor(x * 3)) % 2) * 0.5f, 1.0f));
    Rgba c = Mix(Hex(0x1a2030), Hex(0x283044), Smooth(-1.0f, 1.0f, (x - 1.25f) / std::max(half, 0.01f)));
    return Mix(c, Hex(0x0a0d14), Smooth(0.35f, 0.5f, shingle) * 0.5f);
  }
  const bool crenel = std::abs(Around(x - 0.3f, 1.0f)) < 0.22f;
  if (y > kTowerTop - 0.7f && crenel) return kNone;
  Rgba c = Blocks(x + 20, y, 6201, 0.1f);
  c = Mix(c, Hex(0x06080c), Smooth(0.35f, 0.0f, u) * 0.55f + Smooth(0.8f, 1.0f, u) * 0.3f);
  // Slit windows up the tower, a few lit.
  for (int i = 0; i < 6; ++i) {
    const float wy = -3.0f + 3.2f * float(i);
    const bool lit = Hash2(i, 1, 6211) > 0.4f;
    if (lit) c = Mix(c, Hex(0x4a3a28), WindowGlow(x - 1.3f, y - wy, 0.35f, 0.9f));
    const Rgba w = Window(x - 1.3f, y - wy, 0.3f, 0.9f, lit);
    if (w.a > 0) c = w;
  }
  return Mix(c, Hex(0x06080c), Smooth(4.0f, -6.0f, y) * 0.45f);
}

// The night sky behind the fortress, 80 x 48 units (x -40..40, y 20..68)
// over 512 x 320, only the part the wall and towers leave in sight: deep navy
// with stars, a faint cold glow low down, and the keep's far spires standing
// dark against it.
constexpr float kSkyPx = 6.4f, kSkyPy = 320.0f / 48.0f;

float Spire(float x, float cx, float w, float top) {
  const float ax = std::abs(x - cx);
  if (ax > w) return -100;
  // A square tower with a pointed roof.
  const float roof = w * 2.2f;
  return top - roof + roof * (1 - ax / w) * (ax < w * 0.92f ? 1.0f : 0.0f);
}

Rgba NightSky(float px, float py) {
  const float x = px / kSkyPx - 40, y = py / kSkyPy + 20;
  Rgba c = Mix(Hex(0x1e2842), Hex(0x141c30), Smooth(20.0f, 34.0f, y));
  c = Mix(c, Hex(0x080b16), Smooth(30.0f, 55.0f, y));
  // Stars: one per hashed cell, most faint, a few brighter with a soft halo.
  const float cell = 10.0f;
  const int cx = int(std::floor(px / cell)), cy = int(std::floor(py / cell));
  const float sx = (float(cx) + 0.2f + 0.6f * Hash2(cx, cy, 6301)) * cell;
  const float sy = (float(cy) + 0.2f + 0.6f * Hash2(cx, cy, 6302)) * cell;
  const float bright = Hash2(cx, cy, 6303);
  if (bright > 0.55f) {
    const float d = std::hypot(px - sx, py - sy);
    const float level = (bright - 0.55f) / 0.45f;
    const float star = Smooth(0.6f + level, 0.0f, d) * (0.3f + 0.5f * level);
    c = Mix(c, Hex(0x8a92a8), star * Smooth(5.0f, 20.0f, y));
  }
  // The far keep: a cluster of spires, dark blue-black.
  float skyline = -100;
  struct S {
    float cx, w, top;
  };
  for (const S& s : {S{-14, 2.0f, 33}, S{-9, 1.4f, 29}, S{-3, 2.6f, 38}, S{3.5f, 1.6f, 31}, S{8, 2.2f, 35},
                     S{14, 1.3f, 28}, S{-20, 1.5f, 27}, S{19, 1.8f, 30}})
    skyline = std::max(skyline, Spire(x, s.cx, s.w, s.top));
  // The keep's walls between the spires.
  skyline = std::max(skyline, 24.0f + 1.5f * std::abs(std::sin(x * 0.9f)) * (std::abs(Around(x, 1.2f)) < 0.4f));
  if (y < skyline) {
    c = Mix(Hex(0x06080e), Hex(0x0a0d16), Fbm(px, py, 512, 8, 2, 6311));
    // A few lit windows far off.
    const float wx = Around(x, 1.7f), wy = Around(y - 0.5f, 2.3f);
    const int i = int(std::floor(x / 1.7f)), j = int(std::floor(y / 2.3f));
    if (std::abs(wx) < 0.18f && std::abs(wy) < 0.3f && Hash2(i, j, 6321) > 0.8f && y < skyline - 1.0f)
      c = Hex(0x3a2e1e);
  }
  return c;
}

// Wisps, 256 square and seamless, drifting over the sea of clouds (tinted
// warm there).
Rgba Mist(float x, float y) {
  const float n = Fbm(x, y, 256, 3, 5, 6401);
  const float streak = Fbm(x, y * 3.0f, 256, 2, 3, 6411);
  return WithAlpha(Hex(0x5a6480), Smooth(0.5f, 0.78f, n * 0.7f + streak * 0.3f) * 0.5f);
}

// A sheet of cloud, 512 square and seamless: soft billows with clear gaps,
// lit faintly from above.
Rgba Cloud(float x, float y) {
  const float n = Fbm(x, y, 512, 4, 5, 6501);
  const float lit = Fbm(x, y + 12, 512, 4, 4, 6511);
  const float a = Smooth(0.42f, 0.68f, n);
  return WithAlpha(Mix(Hex(0x2e3446), Hex(0x4a4a5e), Smooth(0.4f, 0.75f, lit)), a * 0.85f);
}

// The wall of cloud the climb looks into, 512 square and seamless, opaque:
// the same billows over the deep slate of the sky showing between them.
Rgba CloudWall(float x, float y) {
  const Rgba sky = Mix(Hex(0x141a2e), Hex(0x1e2236), Fbm(x, y, 512, 2, 3, 6521));
  Rgba c = Over(Cloud(x, y), sky);
  c.a = 1;
  return c;
}

// A sparkle, 32 square: a soft point with four short rays.
Rgba Sparkle(float x, float y) {
  const float dx = x - 16, dy = y - 16, d = std::hypot(dx, dy);
  const float core = Smooth(6.0f, 0.0f, d);
  const float rays = Smooth(1.4f, 0.0f, std::min(std::abs(dx), std::abs(dy))) * Smooth(11.0f, 2.0f, d);
  return WithAlpha(kWhite, std::max(core * core, rays * 0.5f));
}

// The dawn sky over the sea of clouds, 512 square over 460 x 204 units, its
// foot the horizon: indigo high up, rose and amber toward the horizon, the sun
// low in the middle, its disc small and muted gold rather than white, with a
// wide soft glow.
Rgba DawnSky(float px, float py) {
  const float x = px * 460 / 512 - 230, y = py * 204 / 512, t = py / 512;
  Rgba c = Mix(Hex(0x6a4a40), Hex(0x4a3a4a), Smooth(0.0f, 0.18f, t));
  c = Mix(c, Hex(0x262a44), Smooth(0.15f, 0.55f, t));
  c = Mix(c, Hex(0x141a32), Smooth(0.5f, 1.0f, t));
  // Thin streaks of cloud across the low sky.
  const float streak = Fbm(px, py * 6, 512, 3, 4, 6601);
  c = Mix(c, Hex(0x3a2e3a), Smooth(0.55f, 0.75f, streak) * Smooth(0.3f, 0.08f, t) * 0.6f);
  // The sun, its glow wide and low.
  const float sd = std::hypot(x, y - 14);
  const float glow = Smooth(130.0f, 0.0f, sd);
  c = Mix(c, Hex(0x8a6a48), glow * glow * 0.5f);
  c = Mix(c, Hex(0xa88456), Smooth(40.0f, 10.0f, sd) * 0.75f);
  return Mix(c, Hex(0xc8a470), Smooth(10.5f, 9.0f, sd));
}

// The sea of clouds seen from above at dawn, 512 square and seamless: rolling
// billows, their tops rose and gold toward the sun, violet grey in the troughs.
Rgba CloudSea(float x, float y) {
  const float n = Fbm(x, y, 512, 4, 5, 6701);
  const float billow = Fbm(x + 51, y, 512, 8, 4, 6711);
  Rgba c = Mix(Hex(0x2a2436), Hex(0x3a3040), n);
  c = Mix(c, Hex(0x54443e), Smooth(0.55f, 0.82f, billow) * 0.7f);
  return Mix(c, Hex(0x1a1828), Smooth(0.45f, 0.2f, billow) * 0.6f);
}

// A higher deck of billows over the sea, 512 square and seamless, with gaps.
Rgba CloudDeck(float x, float y) {
  const float n = Fbm(x, y, 512, 3, 5, 6801);
  return WithAlpha(Mix(Hex(0x3a3242), Hex(0x5a4a46), Smooth(0.55f, 0.8f, n)), Smooth(0.5f, 0.7f, n) * 0.8f);
}

// The haze toward the horizon, 8 x 256, read by screen height: clear over
// the near clouds, thick and warm at the horizon.
Rgba DawnHaze(float, float y) { return WithAlpha(Hex(0x5a4246), Smooth(64.0f, 200.0f, y) * 0.8f); }

// The band of haze along the horizon, 8 x 128 over 24 units of height (y
// -10..14, the horizon at 3 where it stands): thickest on the horizon, so
// the sea's far edge melts into the sky.
Rgba HorizonBand(float, float py) {
  const float y = py * 24 / 128 - 10;
  const float a = y < 3 ? Smooth(-9.0f, 3.0f, y) : Smooth(13.0f, 3.0f, y);
  return WithAlpha(Mix(Hex(0x5a4246), Hex(0x6a4a40), Smooth(-4.0f, 4.0f, y)), a * a * 0.9f);
}

// The sun's light over the dawn, 128 x 256 over 120 x 70 units (x -60..60,
// y -30..40), drawn adding light: a wide faint halo round the sun (at y 16)
// and the path of its light on the clouds below the horizon (at y 3),
// broken by the billows. Warm and faint, so the field stays dark.
Rgba SunGlow(float px, float py) {
  const float x = px * 120 / 128 - 60, y = py * 70 / 256 - 30;
  const float halo = Smooth(44.0f, 0.0f, std::hypot(x, (y - 16) * 1.4f));
  float light = halo * halo * 0.22f;
  if (y < 3) {
    const float down = (3 - y) / 33;
    const float width = 4 + 16 * down;
    const float path = std::exp(-(x * x) / (2 * width * width));
    const float broken = 0.55f + 0.45f * Fbm(px * 2, py, 256, 8, 3, 6901);
    light += path * broken * 0.3f * Smooth(1.0f, 0.15f, down) * Smooth(3.0f, 1.5f, y);
    light += path * 0.3f * Smooth(1.5f, 3.0f, y);
  }
  return WithAlpha(Hex(0xd8a070), light);
}

const RegisterStageTextures kStage6("St06", {{"wall.png", 576, 1024, Wall},
                                             {"tower.png", 80, 1024, Tower},
                                             {"night_sky.png", 512, 320, NightSky},
                                             {"mist.png", 256, 256, Mist},
                                             {"cloud.png", 512, 512, Cloud},
                                             {"cloud_wall.png", 512, 512, CloudWall},
                                             {"sparkle.png", 32, 32, Sparkle},
                                             {"dawn_sky.png", 512, 512, DawnSky},
                                             {"cloud_sea.png", 512, 512, CloudSea},
                                             {"cloud_deck.png", 512, 512, CloudDeck},
                                             {"dawn_haze.png", 8, 256, DawnHaze},
                                             {"horizon.png", 8, 128, HorizonBand},
                                             {"sun_glow.png", 128, 256, SunGlow}});

}  // namespace
