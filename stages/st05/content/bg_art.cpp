// Stage 5's background textures for tool_bg_art: the sea of clouds far below
// the fortress at dusk, the fortress ramparts on their ridge and the stone
// stairway beside them (one wide tile), drifting cloud wisps, the distance
// haze, the terrace and the great gate at the top of the stairs, and a soft
// cloud bank for the fog. Written under Sprites/Backgrounds/St05. Deep violet,
// slate and ember, dark and low in contrast; the tiles wrap seamlessly.

#include "tools/art_kit.h"

namespace {

using namespace art;

constexpr float kTile = 512;

// The shortest offset of v from the origin on a wrap of `period`.
float Around(float v, float period) { return v - period * std::round(v / period); }

// Stone: slate with a violet cast, mottled; the mottling wraps every `size`
// pixels.
Rgba Stone(float x, float y, int seed, float light, float size = kTile) {
  const float n = Fbm(x, y, size, int(size / 32), 4, seed);
  return Mix(Mix(Hex(0x1a1722), Hex(0x2c2836), n), Hex(0x3a3444), light);
}

// A small fire seen from above: an ember core and a faint warm pool around
// it. Alpha 0 past `halo`.
Rgba Ember(float d, float core, float halo) {
  const float pool = Smooth(halo, 0, d);
  const float hot = Smooth(core, core * 0.3f, d);
  Rgba c = WithAlpha(Hex(0x44282a), pool * pool * 0.6f);
  if (hot > 0) c = Over(WithAlpha(Mix(Hex(0x6a3a24), Hex(0x8a5a34), hot), hot), c);
  return c;
}

// The sea of clouds far below at dusk: billows in deep violet, their tops
// caught faintly by the last light, darker in the troughs.
Rgba Clouds(float x, float y) {
  const float n = Fbm(x, y, kTile, 4, 5, 5101);
  const float billow = Fbm(x + 37, y, kTile, 8, 4, 5111);
  Rgba c = Mix(Hex(0x1c1830), Hex(0x2c2442), n);
  c = Mix(c, Hex(0x3a2e48), Smooth(0.55f, 0.8f, billow) * 0.8f);
  c = Mix(c, Hex(0x100c1c), Smooth(0.45f, 0.2f, billow) * 0.7f);
  return c;
}

// The fortress on its ridge, one tile 64 units across (16 pixels a unit) and
// 32 along: the ramparts' walkway centred 20 units left of the stairway, the
// stairway at the middle, rock falling away from both into the clouds, which
// show through everywhere else.
constexpr float kPx = 16, kRampart = -20;

Rgba Ramparts(float dx, float z) {
  const float ax = std::abs(dx);
  // Bastions every 16 units, to one side and then the other, each with its
  // watch fire.
  const float bz = Around(z - 4, 16);
  const float side = int(std::round((z - 4) / 16)) % 2 ? 1.0f : -1.0f;
  const bool bastion = std::abs(bz) < 1.8f && dx * side > 2.0f && ax < 5.0f;
  const float rock = Fbm(dx * kPx, z * kPx, kTile, 8, 3, 5201);
  const float edge = (bastion ? 5.6f : 3.8f) + (rock - 0.5f) * 2.2f;
  if (ax > edge + 1.6f) return kNone;
  Rgba c = kNone;
  // The ridge's rock, fading into the clouds.
  c = WithAlpha(Mix(Hex(0x141220), Hex(0x221e2a), rock), Smooth(edge + 1.6f, edge, ax));
  if (ax < 3.4f || bastion) {
    // The walkway, flagged in rows across.
    // 26 rows to the tile, so the rows wrap with it.
    constexpr float kRow = 32.0f / 26;
    const float row = std::abs(Around(z - kRow / 2, kRow)) / (kRow / 2);
    const float seam = std::abs(Around(dx + 0.7f * std::floor(z / kRow), 1.4f));
    Rgba s = Stone(dx * kPx, z * kPx, 5211, 0.15f);
    s = Mix(s, Hex(0x14121a), std::max(Smooth(0.9f, 1.0f, row), Smooth(0.08f, 0.0f, seam)) * 0.5f);
    // The parapets: merlons with crenels between, their tops lighter.
    const float wallAt = bastion ? 4.6f : 2.8f;
    const float fromWall = std::abs(ax - wallAt);
    if (fromWall < 0.45f) {
      const bool merlon = std::abs(Around(z, 1.6f)) < 0.5f;
      s = merlon ? Stone(dx * kPx, z * kPx, 5221, 0.3f) : Mix(s, Hex(0x100e16), 0.6f);
    } else if (ax > wallAt) {
      s = Mix(Stone(dx * kPx, z * kPx, 5231, 0.0f), Hex(0x0e0c14), 0.5f);
    }
    // The merlons' shadows on the walkway.
    if (ax < wallAt - 0.45f) s = Mix(s, Hex(0x100e16), Smooth(wallAt - 1.0f, wallAt - 0.45f, ax) * 0.35f);
    c = Over(WithAlpha(s, Smooth(wallAt + 0.9f, wallAt + 0.5f, ax)), c);
  }
  // A watch fire on each bastion.
  if (std::abs(bz) < 4.0f) c = Over(Ember(std::hypot(dx - side * 3.7f, bz), 0.35f, 2.2f), c);
  return c;
}

Rgba Stairs(float x, float z) {
  const float ax = std::abs(x);
  const float rock = Fbm(x * kPx + 300, z * kPx, kTile, 8, 3, 5301);
  const float edge = 3.9f + (rock - 0.5f) * 1.6f;
  if (ax > edge + 1.4f) return kNone;
  Rgba c = WithAlpha(Mix(Hex(0x141220), Hex(0x201c28), rock), Smooth(edge + 1.4f, edge, ax));
  if (ax < 3.0f) {
    // Steps climbing away: each tread lighter toward its nose, the riser
    // under it dark; a landing every 8 units.
    const float landing = std::abs(Around(z - 2, 8));
    const float t = z / 0.5f - std::floor(z / 0.5f);
    Rgba s = Stone(x * kPx, z * kPx, 5311, landing < 0.9f ? 0.15f : 0.1f + 0.2f * t);
    if (landing >= 0.9f) s = Mix(s, Hex(0x0e0c14), Smooth(0.86f, 1.0f, t) * 0.6f);
    // Worn in the middle, where feet go.
    s = Mix(s, Hex(0x302a3a), Smooth(1.6f, 0.0f, ax) * 0.25f);
    // Low side walls.
    if (ax > 2.4f) s = Stone(x * kPx, z * kPx, 5321, ax < 2.7f ? 0.3f : 0.0f);
    c = Over(WithAlpha(s, Smooth(3.0f, 2.8f, ax)), c);
  }
  // Lantern posts on both walls, every 4 units, a dim warm light each.
  const float pz = Around(z - 1, 4);
  // The post's top under its lantern.
  const float post = std::hypot(ax - 2.55f, pz);
  c = Over(WithAlpha(Hex(0x1a1620), Smooth(0.2f, 0.14f, post)), c);
  c = Over(Ember(post, 0.16f, 1.3f), c);
  return c;
}

Rgba Fortress(float px, float py) {
  const float x = Around(px / kPx, 64), z = py / kPx;
  const Rgba r = Ramparts(Around(x - kRampart, 64), z);
  const Rgba s = Stairs(x, z);
  return Over(s, r);
}

// Wisps of cloud passing over the fortress, violet grey and thin.
Rgba Wisps(float x, float y) {
  const float n = Fbm(x, y, kTile, 3, 5, 5401);
  return WithAlpha(Hex(0x5a5068), Smooth(0.52f, 0.8f, n) * 0.32f);
}

// Haze over the far clouds: clear near (bottom), thick far (top).
Rgba Haze(float, float y) { return WithAlpha(Hex(0x2a2238), Smooth(0, 256, y) * 0.92f); }

// The terrace at the top of the stairs, flagged in big slabs, 8 units a tile.
Rgba Terrace(float x, float y) {
  constexpr float kSlab = 64;
  const float row = std::floor(y / kSlab);
  const float sx = Around(x + (int(row) % 2 ? kSlab / 2 : 0), kSlab), sy = Around(y, kSlab);
  const float seam = std::min(kSlab / 2 - std::abs(sx), kSlab / 2 - std::abs(sy));
  const int slab = int(std::floor((x + (int(row) % 2 ? kSlab / 2 : 0)) / kSlab)) % 4;
  Rgba c = Stone(x, y, 5501, 0.08f + 0.1f * Hash2(slab, int(row), 5502), 256);
  c = Mix(c, Hex(0x0e0c14), Smooth(3, 0.5f, seam) * 0.7f);
  return c;
}

// The great gate in the fortress wall, 28 x 9 units over 768 x 256 pixels:
// coursed stone, a tower to each side of a dark arch, iron-bound doors shut in
// it, a brazier to each side, the wall's crenellated top. Its middle is the
// texture's left edge (the layer centres it), so x runs from the middle out.
constexpr float kGateW = 768, kGateH = 256, kUnit = kGateW / 28;

Rgba Gate(float px, float py) {
  const float x = Around(px, kGateW) / kUnit, y = py / kUnit, ax = std::abs(x);
  // Coursed blocks.
  const float course = std::floor(y / 0.7f);
  const float bx = Around(x + (int(course) % 2 ? 0.6f : 0.0f), 1.2f), by = y - (course + 0.5f) * 0.7f;
  const float joint = std::min(0.6f - std::abs(bx), 0.35f - std::abs(by));
  const bool tower = ax > 4.2f && ax < 8.4f;
  // Noise from the middle out, so the texture's edge at the middle is no seam.
  const float nx = x * kUnit + 1024;
  Rgba c = Stone(nx, py, 5601, tower ? 0.12f : 0.04f);
  c = Mix(c, Hex(0x0c0a12), Smooth(0.08f, 0.02f, joint) * 0.6f);
  // Shade falls toward the wall's foot, and the towers stand out a little.
  c = Mix(c, Hex(0x0c0a12), Smooth(3.0f, 0.0f, y) * 0.35f);
  if (!tower) c = Mix(c, Hex(0x0c0a12), 0.15f);
  // Crenellated top; the sky shows through the gaps (clear).
  const float top = tower ? 8.7f : 8.1f;
  const bool crenel = std::abs(Around(x, 1.4f)) > 0.4f;
  if (y > top - 0.6f && crenel) return kNone;
  if (y > top) return kNone;
  // The arch: a dark opening with a round head, its voussoirs lighter.
  constexpr float kHalf = 2.6f, kSpring = 4.6f;
  const float r = y > kSpring ? std::hypot(x, y - kSpring) : ax;
  if (r < kHalf + 0.45f && r >= kHalf) c = Stone(nx, py, 5611, 0.3f);
  if (r < kHalf) {
    // The doors: dark planks, iron bands across, a row of studs on each, the
    // seam between the two leaves.
    const float plank = std::abs(Around(x, 0.5f));
    Rgba d = Mix(Hex(0x1c1418), Hex(0x241a1c), Fbm(nx * 4, py, kTile, 8, 2, 5621));
    d = Mix(d, Hex(0x0c080a), Smooth(0.04f, 0.0f, 0.25f - plank) * 0.6f);
    for (float band : {1.0f, 2.6f, 4.2f, 5.8f}) {
      const float bd = std::abs(y - band);
      if (bd < 0.18f) {
        d = Hex(0x26262e);
        if (std::hypot(Around(x, 0.6f), bd) < 0.08f) d = Hex(0x3a3a44);
      }
    }
    d = Mix(d, Hex(0x060406), Smooth(0.08f, 0.0f, ax));
    // Deep in the arch's head, beyond the doors' top, only dark.
    c = Mix(d, Hex(0x08060c), Smooth(kSpring + 1.6f, kSpring + 2.6f, y));
  }
  // Braziers on the towers' faces, either side of the arch.
  c = Over(Ember(std::hypot(ax - 3.6f, (y - 3.2f) * 0.8f), 0.35f, 2.0f), c);
  return c;
}

// A soft bank of cloud for the fog, 256 x 128: several billows, dense in the
// middle and fading out at every edge, so banks overlap without seams.
Rgba CloudBank(float x, float y) {
  const float u = (x - 128) / 128, v = (y - 64) / 64;
  const float n = Fbm(x, y, 256, 4, 4, 5701);
  const float shape = 1 - (u * u + v * v * 1.3f) + (n - 0.5f) * 0.9f;
  const float a = Smooth(0.0f, 0.6f, shape);
  return WithAlpha(Mix(Hex(0x2a2638), Hex(0x443c52), Smooth(0.3f, 0.9f, n + v * 0.2f)), a * 0.85f);
}

const RegisterStageTextures kStage5("St05", {{"ground.png", 512, 512, Clouds},
                                             {"fortress.png", 1024, 512, Fortress},
                                             {"mist.png", 512, 512, Wisps},
                                             {"fog.png", 8, 256, Haze},
                                             {"terrace.png", 256, 256, Terrace},
                                             {"gate.png", 768, 256, Gate},
                                             {"cloudbank.png", 256, 128, CloudBank}});

}  // namespace
