// The Extra stage's background textures for tool_bg_art, written under
// Sprites/Backgrounds/StEx: a hermit's mountain garden in endless violet dusk
// seen from a low flight (a stone path climbing in flights of steps between
// beds of raked gravel with their rocks, moss with the roots and shade of
// maples and pines, crags falling away into haze at the sides; drifting
// violet haze; the distance haze), a torii gate, a maple and a garden pine
// seen from the front, and the dusk sky over far peaks. Muted and low in contrast
// under the densest bullets; the tiles wrap seamlessly.

#include "stages/ex/garden_layout.h"
#include "tools/art_kit.h"

namespace {

using namespace art;

// The ground and crown tiles: 64 units across (16 pixels a unit), 32 along.
constexpr float kPx = 16, kAcross = 64, kAlong = 32;

// The shortest offset of v from the origin on a wrap of `period`.
float Around(float v, float period) { return v - period * std::round(v / period); }

// Dusk stone: slate with a violet cast, mottled; `light` lifts it.
Rgba Stone(float x, float y, int seed, float light) {
  const float n = Fbm(x, y, 512, 16, 4, seed);
  return Mix(Mix(Hex(0x1c1a24), Hex(0x2a2632), n), Hex(0x36323e), light);
}

// ---- the trees' roots and shade, under the trees the scene stands up.

// Offset from a tree on the wrapping tile, in units.
void FromTree(const qv::garden::Tree& t, float x, float z, float& dx, float& dz) {
  dx = Around(x - t.x, kAcross);
  dz = Around(z - t.z, kAlong);
}

// ---- the ground

// The path's flagstones and its flights of steps: a flight of four every 16
// units, landings between.
constexpr float kPathHalf = 1.6f, kFlightEvery = 16, kStep = 0.6f;

Rgba Path(float x, float z) {
  const float f = z - kFlightEvery * std::floor(z / kFlightEvery);
  if (f < 4 * kStep) {
    // Each tread lighter at its nose, the riser below it in shade.
    const float t = std::fmod(f, kStep) / kStep;
    Rgba s = Stone(x * kPx, z * kPx, 7201, 0.1f + 0.25f * t);
    s = Mix(s, Hex(0x100e16), Smooth(0.35f, 0.05f, t) * 0.8f);
    return Mix(s, Hex(0x2e2a36), Smooth(1.0f, 0.0f, std::abs(x)) * 0.2f);
  }
  // Irregular flags, worn and set close: the joints lie where two jittered
  // centres are equally near (40 cells along the tile, so they wrap with it).
  constexpr float kCell = 0.8f;
  constexpr int kCells = int(kAlong / kCell);
  const int ci = int(std::floor(x / kCell)), cj = int(std::floor(z / kCell));
  float d1 = 1e9f, d2 = 1e9f;
  int id = 0;
  for (int dj = -1; dj <= 1; ++dj)
    for (int di = -1; di <= 1; ++di) {
      const int i = ci + di, j = cj + dj, jw = ((j % kCells) + kCells) % kCells;
      const float cx = (float(i) + 0.2f + 0.6f * Hash2(i, jw, 7211)) * kCell;
      const float cz = (float(j) + 0.2f + 0.6f * Hash2(i, jw, 7212)) * kCell;
      const float d = std::hypot(x - cx, z - cz);
      if (d < d1) {
        d2 = d1;
        d1 = d;
        id = i * 97 + jw;
      } else if (d < d2) {
        d2 = d;
      }
    }
  Rgba s = Stone(x * kPx, z * kPx, 7221, 0.06f + 0.16f * Hash2(id, 0, 7222));
  return Mix(s, Hex(0x14161a), Smooth(0.07f, 0.02f, (d2 - d1) / 2) * 0.7f);
}

// Raked gravel: furrows along the beds, and rings round each rock set in it.
// One rock a side every 8 units.
struct Rock {
  float x, z, r;
};
Rock RockAt(int side, int i) {
  const float s = side ? 1.0f : -1.0f;
  return {s * (4.0f + 1.6f * Hash2(side, i, 7301)), (float(i) + 0.5f) * 8 + (Hash2(side, i, 7302) - 0.5f) * 3,
          0.55f + 0.4f * Hash2(side, i, 7303)};
}

Rgba Boulder(float dx, float dz, float r, int seed) {
  // Lumpy outline; lit faintly from the glow ahead, its near side in shade.
  const float a = std::atan2(dz, dx);
  const float edge = r * (1 + 0.12f * std::sin(3 * a + float(seed)) + 0.08f * std::sin(5 * a + 2.0f * float(seed)));
  const float d = std::hypot(dx, dz);
  if (d > edge + 0.1f) return kNone;
  Rgba c = Stone(dx * kPx * 2 + float(seed) * 97, dz * kPx * 2, 7311, 0.1f);
  c = Mix(c, Hex(0x3a3442), Smooth(-0.2f, 0.9f, dz / edge) * Smooth(edge, edge * 0.5f, d) * 0.5f);
  c = Mix(c, Hex(0x100e16), Smooth(0.2f, -0.9f, dz / edge) * 0.5f);
  return WithAlpha(c, Smooth(edge + 0.1f, edge - 0.1f, d));
}

Rgba Gravel(float x, float z) {
  float furrow = std::cos(std::abs(x) / 0.3f * 2 * kPi);
  float nearRock = 1e9f;
  Rgba rock = kNone;
  for (int i = 0; i < 4; ++i) {
    const Rock k = RockAt(x > 0, i);
    const float dx = x - k.x, dz = Around(z - k.z, kAlong);
    const float d = std::hypot(dx, dz);
    if (d < k.r + 1.6f) {
      // Rings round the rock, blending into the straight furrows.
      const float ring = std::cos((d - k.r) / 0.3f * 2 * kPi);
      furrow = Mix(Rgba{ring, 0, 0, 0}, Rgba{furrow, 0, 0, 0}, Smooth(k.r + 0.9f, k.r + 1.6f, d)).r;
    }
    nearRock = std::min(nearRock, d - k.r);
    const Rgba b = Boulder(dx, dz, k.r, i + (x > 0 ? 4 : 0));
    if (b.a > 0) rock = b;
  }
  Rgba c = Mix(Hex(0x2a2832), Hex(0x322f3a), Fbm(x * kPx, z * kPx, 512, 64, 2, 7321));
  c = Mix(c, Hex(0x3a3744), Smooth(0.3f, 1.0f, furrow) * 0.5f);
  c = Mix(c, Hex(0x1e1c26), Smooth(-0.3f, -1.0f, furrow) * 0.5f);
  // Each rock's shade falls toward the camera.
  for (int i = 0; i < 4; ++i) {
    const Rock k = RockAt(x > 0, i);
    const float dx = x - k.x, dz = Around(z - k.z, kAlong) + k.r * 0.6f;
    c = Mix(c, Hex(0x16141c), Smooth(k.r * 1.1f, k.r * 0.6f, std::hypot(dx, dz)) * 0.5f);
  }
  return Over(rock, c);
}

// Moss between the gravel and the crags, with the trees' feet and shade, a
// few small stones and fallen leaves.
Rgba Moss(float x, float z) {
  const float n = Fbm(x * kPx, z * kPx, 512, 16, 4, 7401);
  Rgba c = Mix(Hex(0x1a1e20), Hex(0x242a28), n);
  c = Mix(c, Hex(0x2a2a30), Smooth(0.6f, 0.8f, Fbm(x * kPx, z * kPx, 512, 64, 2, 7402)) * 0.4f);
  // Small stones set in the moss, one at most to a cell of 4 units.
  const int ci = int(std::floor(x / 4)), cj = int(std::floor(z / 4));
  const int cjw = ((cj % 8) + 8) % 8, ciw = ((ci % 16) + 16) % 16;
  if (Hash2(ciw, cjw, 7411) < 0.3f) {
    const float sx = (float(ci) + 0.3f + 0.4f * Hash2(ciw, cjw, 7412)) * 4;
    const float sz = (float(cj) + 0.3f + 0.4f * Hash2(ciw, cjw, 7413)) * 4;
    const Rgba b = Boulder(x - sx, z - sz, 0.35f + 0.35f * Hash2(ciw, cjw, 7414), ciw + cjw);
    c = Over(b, c);
  }
  // Fallen maple leaves, sparse and dimmed by the dusk.
  const int li = int(std::floor(x / 0.5f)), lj = int(std::floor(z / 0.5f));
  const int liw = ((li % 128) + 128) % 128, ljw = ((lj % 64) + 64) % 64;
  if (Hash2(liw, ljw, 7421) < 0.06f) {
    const float lx = (float(li) + 0.5f) * 0.5f, lz = (float(lj) + 0.5f) * 0.5f;
    const float d = std::hypot(x - lx, (z - lz) * 1.4f);
    c = Mix(c, Mix(Hex(0x3a2028), Hex(0x40262e), Hash2(liw, ljw, 7422)), Smooth(0.16f, 0.1f, d) * 0.8f);
  }
  return c;
}

// The mountain's edge: crags falling away into the haze below.
Rgba Crags(float x, float z, float depth) {
  const float n = Fbm(x * kPx, z * kPx, 512, 8, 5, 7501);
  Rgba c = Mix(Hex(0x18161e), Hex(0x28242e), n);
  c = Mix(c, Hex(0x0e0c14), Smooth(0.45f, 0.3f, Fbm(x * kPx + 300, z * kPx, 512, 16, 3, 7502)) * 0.6f);
  // The deeper, the more the haze below takes it.
  return Mix(c, Hex(0x221e30), Smooth(0.0f, 1.0f, depth) * 0.8f);
}

Rgba Ground(float px, float py) {
  const float x = Around(px / kPx, kAcross), z = py / kPx, ax = std::abs(x);
  const float wobble = (Fbm(px, py, 512, 8, 2, 7601) - 0.5f) * 1.6f;
  const float gravelEnd = 6.8f + wobble * 0.5f, cragsFrom = 19.0f + wobble * 1.5f;
  Rgba c;
  if (ax < kPathHalf) {
    c = Path(x, z);
  } else if (ax < kPathHalf + 0.35f) {
    // The kerb, dark stones edging the path.
    c = Stone(px, py, 7611, 0.04f);
  } else {
    c = Moss(x, z);
    if (ax > 2.6f) c = Mix(c, Gravel(x, z), Smooth(gravelEnd + 0.2f, gravelEnd - 0.2f, ax));
    if (ax > cragsFrom - 1)
      c = Mix(c, Crags(x, z, (ax - cragsFrom) / 6), Smooth(cragsFrom - 0.6f, cragsFrom + 0.6f, ax));
    for (const qv::garden::Tree& t : qv::garden::kTrees) {
      float dx, dz;
      FromTree(t, x, z, dx, dz);
      // The tree's shade falls toward the camera, away from the glow ahead;
      // then the trunk's foot and its roots.
      const float reach = qv::garden::kTreeWidth * 0.5f * t.scale;
      c = Mix(c, Hex(0x121418),
              Smooth(1.0f, 0.4f, std::hypot(dx / reach, (dz + reach * 0.6f) / (reach * 0.9f))) * 0.4f);
      const float foot = std::hypot(dx, dz);
      const float roots = 0.3f + 0.12f * std::abs(std::sin(std::atan2(dz, dx) * 3));
      c = Mix(c, t.maple ? Hex(0x1c1618) : Hex(0x1a1614), Smooth(roots + 0.08f, roots - 0.08f, foot));
    }
  }
  // The gates' feet: a stone plinth round each black-lacquered pillar base,
  // one gate every 16 units, halfway between the flights.
  const float gz = Around(z - 8 - 2 * kStep, kFlightEvery);
  for (float side : {-1.0f, 1.0f}) {
    const float d = std::hypot(x - side * 2.3f, gz);
    c = Mix(c, Stone(px, py, 7621, 0.1f), Smooth(0.45f, 0.38f, d));
    c = Mix(c, Hex(0x141016), Smooth(0.26f, 0.2f, d));
  }
  return c;
}

// ---- the trees front on, each a 256 x 256 half of one texture (the maple
// left, the pine right) over kTreeWidth x kTreeHeight units, the trunk's foot
// at the middle of the lower edge. Seen against the glow ahead, so in shade,
// their rims catching it.

constexpr float kTreePx = 256.0f / qv::garden::kTreeHeight;

// A maple: a leaning trunk forking into a broad dome of small leaf clusters,
// dusky crimson darkened toward violet, holes of sky through it.
Rgba Maple(float px, float py) {
  const float x = (px - 128) / kTreePx, y = py / kTreePx;
  Rgba c = kNone;
  // Trunk and two boughs.
  const float lean = 0.12f * y;
  const float trunk = std::abs(x - lean) - (0.2f - 0.03f * y);
  if (y < 3.2f && trunk < 0) c = Mix(Hex(0x1a1418), Hex(0x261e24), Smooth(-0.2f, 0.0f, trunk));
  for (float side : {-1.0f, 1.0f}) {
    const float t = (y - 2.0f) / 1.8f;
    if (t > 0 && t < 1 && std::abs(x - (lean + side * 1.3f * t * t)) < 0.1f) c = Hex(0x1e181c);
  }
  // The crown: a dome of clusters, thin and broken toward its edge.
  const float cx = x - 0.3f, cy = (y - 4.0f) * 1.35f;
  const float d = std::hypot(cx, cy) / 2.6f;
  const float leaves = Fbm(px, py, 256, 12, 4, 7701);
  const float fine = Fbm(px, py, 256, 40, 2, 7702);
  const float body = Smooth(1.05f, 0.6f, d + (leaves - 0.5f) * 0.7f) * Smooth(0.25f, 0.4f, fine + 0.3f * (1 - d));
  if (body > 0) {
    Rgba leaf = Mix(Hex(0x2c1622), Hex(0x3c1e2e), leaves);
    // The rim toward the glow, above.
    leaf = Mix(leaf, Hex(0x4e3040), Smooth(0.55f, 0.95f, d) * Smooth(-0.3f, 0.8f, cy / 2.6f) * 0.7f);
    c = Over(WithAlpha(leaf, body), c);
  }
  return c;
}

// A garden pine: a crooked trunk with flat clouds of needles on its tiers,
// dark slate green, their upper rims catching the glow.
Rgba Pine(float px, float py) {
  const float x = (px - 128) / kTreePx, y = py / kTreePx;
  Rgba c = kNone;
  const float bend = 0.45f * std::sin(y * 0.9f);
  if (y < 5.2f && std::abs(x - bend) < 0.22f - 0.025f * y) c = Mix(Hex(0x1a1416), Hex(0x2a2024), 0.5f);
  struct Pad {
    float x, y, rx, ry;
  };
  constexpr Pad kPads[] = {{-1.4f, 2.4f, 1.3f, 0.45f},
                           {1.3f, 3.2f, 1.4f, 0.5f},
                           {-0.8f, 4.1f, 1.2f, 0.45f},
                           {0.9f, 4.9f, 1.0f, 0.42f},
                           {0.1f, 5.55f, 0.8f, 0.38f}};
  const float needles = Fbm(px, py, 256, 32, 3, 7711);
  for (const Pad& p : kPads) {
    // The bough out to the pad.
    const float t = (x - bend) / (p.x - bend + 1e-3f);
    if (t > 0 && t < 1 && std::abs(y - (p.y - 0.3f - 0.2f * (1 - t))) < 0.07f) c = Hex(0x1c1618);
    const float d = std::hypot((x - p.x) / p.rx, (y - p.y) / p.ry) + (needles - 0.5f) * 0.5f;
    if (d > 1.0f) continue;
    Rgba pad = Mix(Hex(0x141c1c), Hex(0x1e2a28), needles);
    pad = Mix(pad, Hex(0x2e3a3a), Smooth(0.0f, 0.9f, (y - p.y) / p.ry) * Smooth(0.4f, 0.9f, d) * 0.8f);
    c = Over(WithAlpha(pad, Smooth(1.0f, 0.85f, d)), c);
  }
  return c;
}

Rgba Trees(float px, float py) { return px < 256 ? Maple(px, py) : Pine(px - 256, py); }

// Violet haze drifting over the garden, in slow banks.
Rgba Haze(float x, float y) {
  const float n = Fbm(x, y, 512, 3, 5, 7801);
  const float wisp = Fbm(x * 2 + 41, y, 512, 6, 3, 7802);
  return WithAlpha(Mix(Hex(0x3a3450), Hex(0x4a4060), wisp), Smooth(0.5f, 0.8f, n) * Smooth(0.3f, 0.6f, wisp) * 0.45f);
}

// The distance haze, rising toward the horizon; the same violet the sky
// meets the ground in. The ground's shader reads it at a third and two
// thirds of its height and at its ends, and draws the cubic through them:
// this is that cubic (clear near, a little over half way up at the horizon),
// so the texture shows what is drawn; the sky's haze takes over from there.
constexpr std::uint32_t kHorizonHaze = 0x2c2640;
Rgba Distance(float, float y) {
  const float s = 3 * y / 256;
  return WithAlpha(Hex(kHorizonHaze), 0.03f * s + 0.27f * s * (s - 1) - 0.118f * s * (s - 1) * (s - 2));
}

// ---- the torii, front on, 8 units wide and 7 high over 256 x 224 pixels:
// two pillars leaning in a little, the tie beam through them, the black cap
// with its ends swept up. Seen against the glow, so in shade. The scene draws
// only the pillars' strips (1.9 to 2.6 units out, up to 4.45) and the beams'
// band (4.45 to 6.45 up): the drawing keeps inside them.
constexpr float kGateUnit = 32;

Rgba Torii(float px, float py) {
  const float x = (px - 128) / kGateUnit, y = py / kGateUnit, ax = std::abs(x);
  const float weather = Fbm(px, py, 256, 16, 2, 7901);
  const Rgba vermilion = Mix(Hex(0x3e2228), Hex(0x4a2a2e), weather);
  Rgba c = kNone;
  // Pillars from the ground to the cap, leaning in; black at their feet.
  const float centre = 2.3f - 0.04f * y, half = 0.22f - 0.012f * y;
  const float fromPillar = std::abs(ax - centre);
  if (y < 6.0f && fromPillar < half) {
    const float round = 1 - fromPillar / half;
    c = Mix(Hex(0x2a1820), vermilion, round * 0.8f);
    if (y < 0.5f) c = Mix(Hex(0x141016), Hex(0x1e1a20), round);
  }
  // The tie beam, its ends through the pillars.
  if (std::abs(y - 4.7f) < 0.2f && ax < 3.0f) c = Mix(vermilion, Hex(0x241418), Smooth(4.9f, 4.5f, y) * 0.4f);
  // The cap: a vermilion beam under a black one, both swept up toward their ends.
  const float lift = 0.35f * Smooth(1.5f, 3.9f, ax) * Smooth(1.5f, 3.9f, ax);
  const float capLo = 5.55f + lift, capHi = 6.05f + lift;
  if (ax < 3.5f && y > capLo - 0.3f && y < capLo) c = vermilion;
  if (ax < 3.85f - 0.2f * Smooth(capLo, capHi, y) && y >= capLo && y < capHi) {
    c = Mix(Hex(0x141016), Hex(0x1e1a22), weather);
    // A rim of the glow along its top.
    c = Mix(c, Hex(0x3a3040), Smooth(capHi - 0.12f, capHi, y) * 0.6f);
  }
  // The tablet between the beams.
  if (ax < 0.35f && y > 4.9f && y < capLo - 0.3f) c = Mix(Hex(0x1a1418), Hex(0x2a2226), weather);
  return c;
}

// ---- the dusk sky over far peaks, 1024 x 256 over an upright quad 56 units
// high whose foot lies 18 units under the horizon; its rows from the bottom:
// haze thickening with the distance from clear at the foot (where the garden
// shows) to whole from row 63 (below the garden's far end; the scene draws
// the sky from there up opaque), the horizon at row 82.3 with its glow, the
// far ranges, and the sky deepening upward with a few faint stars.
constexpr float kHorizonRow = 256.0f * 18 / 56, kHazeWholeRow = 63.0f;

Rgba Sky(float x, float y) {
  const float above = (y - kHorizonRow) / 80;
  Rgba c = Mix(Hex(0x3c2c46), Hex(0x282040), Smooth(0.0f, 0.35f, above));
  c = Mix(c, Hex(0x16132a), Smooth(0.3f, 0.9f, above));
  // Thin clouds lying along the glow.
  const float streak = Fbm(x, y * 6, 1024, 6, 4, 8001);
  c = Mix(c, Hex(0x3a2c44),
          Smooth(0.55f, 0.8f, streak) * Smooth(0.35f, 0.1f, above) * Smooth(-0.02f, 0.08f, above) * 0.6f);
  // Faint stars, high up.
  const int si = int(x / 8), sj = int(y / 8);
  if (Hash2(si, sj, 8011) < 0.05f) {
    const float sx = (float(si) + 0.5f) * 8, sy = (float(sj) + 0.5f) * 8;
    c = Mix(c, Hex(0x4a4660), Smooth(1.4f, 0.4f, std::hypot(x - sx, y - sy)) * Smooth(0.35f, 0.6f, above));
  }
  // Far ranges, from the farthest (palest, into the glow) to the nearest.
  struct Range {
    float height;
    int cells, seed;
    std::uint32_t colour;
  };
  constexpr Range kRanges[] = {{30, 5, 8021, 0x30263e}, {20, 9, 8025, 0x2a2238}, {11, 16, 8029, 0x262034}};
  for (const Range& r : kRanges) {
    const float ridge = Fbm(x, 0, 1024, r.cells, 5, r.seed);
    const float top = kHorizonRow + r.height * std::pow(ridge, 1.5f) * 1.5f;
    c = Mix(c, Mix(Hex(r.colour), Hex(kHorizonHaze), Smooth(top, kHorizonRow - 4, y) * 0.7f),
            Smooth(top + 0.6f, top - 0.6f, y));
  }
  // Below the horizon the haze, thinning toward the foot.
  c = Mix(c, Hex(kHorizonHaze), Smooth(kHorizonRow, kHorizonRow - 8, y));
  const float whole = Smooth(0, kHazeWholeRow, y);
  return WithAlpha(c, y >= kHazeWholeRow ? 1.0f : whole * whole);
}

const RegisterStageTextures kStageEx("StEx", {{"ground.png", 1024, 512, Ground},
                                              {"trees.png", 512, 256, Trees},
                                              {"haze.png", 512, 512, Haze},
                                              {"fog.png", 8, 256, Distance},
                                              {"torii.png", 256, 224, Torii},
                                              {"sky.png", 1024, 256, Sky}});

}  // namespace
