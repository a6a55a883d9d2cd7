// Stage 4's background textures for tool_bg_art, written under
// Sprites/Backgrounds/St04: the hill shrine at noon in late autumn seen from
// above (a sea of silver pampas grass with a stone path, fallen maple leaves
// and the feet of the vermilion gates; the gates' beams and the maples'
// crowns above it; wind running over the grass; the haze), the shrine's
// bronze mirror-floor with its sun dial and ring of running foxes, the stone
// court round it, the hills ahead and a gate pillar. Daylight kept muted and
// low in contrast under the bullets; the tiles wrap seamlessly.

#include "tools/art_kit.h"

namespace {

using namespace art;

constexpr float kTile = 512;

// The shortest offset on the wrapping tile.
float Wrapped(float d) { return d - kTile * std::round(d / kTile); }

// Value noise that wraps every `size` pixels with its own number of cells
// across and along, for grass combed one way by the wind.
float Streaks(float x, float y, float size, int cellsX, int cellsY, int seed) {
  const float u = x / size * float(cellsX), v = y / size * float(cellsY);
  const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
  const float fx = u - float(x0), fy = v - float(y0);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  auto at = [&](int i, int j) {
    return Hash2(((i % cellsX) + cellsX) % cellsX, ((j % cellsY) + cellsY) % cellsY, seed);
  };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// ---- the flight: one tile is 24 units; the path runs along the tile's left
// edge (x = 0, wrapping) and a gate stands across it every 12 units.

constexpr float kPathHalf = 34;  // pixels
constexpr float kPillarX = 42;   // the gate's pillars, either side of the path
constexpr float kGateEvery = 256;

// How far a point lies from the nearest gate, along the path.
float FromGate(float y) { return y - kGateEvery * std::round(y / kGateEvery); }

// Fallen maple leaves: sparse flecks, rust and faded gold, one at most to a
// cell of a grid that wraps with the tile; 0 where none. Long and only
// shallowly lobed, lying every way: pointed five-lobed flecks read as the
// star shards the enemies drop.
float Leaf(float x, float y, int seed, float density, Rgba& colour) {
  constexpr float kCell = 16;
  constexpr int kCells = int(kTile / kCell);
  const int i = ((int(std::floor(x / kCell)) % kCells) + kCells) % kCells;
  const int j = ((int(std::floor(y / kCell)) % kCells) + kCells) % kCells;
  if (Hash2(i, j, seed) > density) return 0;
  const float cx = (float(i) + 0.3f + 0.4f * Hash2(i, j, seed + 1)) * kCell;
  const float cy = (float(j) + 0.3f + 0.4f * Hash2(i, j, seed + 2)) * kCell;
  const float dx = Wrapped(x - cx), dy = Wrapped(y - cy);
  const float turn = Hash2(i, j, seed + 3) * 6.28f;
  const float along = dx * std::cos(turn) + dy * std::sin(turn), across = dy * std::cos(turn) - dx * std::sin(turn);
  const float r = 2.8f + 0.3f * std::cos(5 * std::atan2(across, along));
  colour = Mix(Hex(0x6e3a2e), Hex(0x7a6638), Hash2(i, j, seed + 4));
  return Smooth(r + 0.8f, r - 0.4f, std::hypot(along / 1.3f, across / 0.75f)) * 0.8f;
}

// Pampas grass: tussocks of straw leaves, darker hollows between, and over
// them the silver plumes bowed by the wind from the left, each a feathery
// stroke, one to a cell of a jittered grid (the bow is a whole number of
// cells over the tile, so it still wraps).
Rgba Grass(float x, float y) {
  const float lay = Fbm(x, y, kTile, 4, 4, 811);
  Rgba c = Mix(Hex(0x4e4a3c), Hex(0x5e5a4a), lay);
  const float bowed = y + x * 0.25f;
  const float blades = Streaks(x, bowed, kTile, 16, 128, 821);
  c = Mix(c, Hex(0x66604e), Smooth(0.5f, 0.9f, blades) * 0.35f);
  const float clumps = Fbm(x, y, kTile, 8, 2, 841);
  // Masses of plumes, feathery along the bow.
  const float mass = Streaks(x, bowed, kTile, 8, 48, 837) * 0.6f + Streaks(x, bowed, kTile, 24, 192, 838) * 0.4f;
  c = Mix(c, Hex(0x706a5c), Smooth(0.4f, 0.7f, mass) * Smooth(0.25f, 0.55f, clumps) * 0.7f);
  constexpr float kCell = 32;
  constexpr int kCells = int(kTile / kCell);
  float plume = 0, tone = 0;
  const int ci = int(std::floor(x / kCell)), cj = int(std::floor(y / kCell));
  for (int dj = -1; dj <= 1; ++dj)
    for (int di = -1; di <= 1; ++di) {
      const int i = (((ci + di) % kCells) + kCells) % kCells, j = (((cj + dj) % kCells) + kCells) % kCells;
      const float px = (float(ci + di) + 0.2f + 0.6f * Hash2(i, j, 832)) * kCell;
      const float py = (float(cj + dj) + 0.2f + 0.6f * Hash2(i, j, 833)) * kCell;
      const float dx = x - px, dy = y - py;
      const float along = dx * 0.97f - dy * 0.24f, across = dy * 0.97f + dx * 0.24f;
      const float len = 15 + 8 * Hash2(i, j, 834);
      const float width = 7.0f * (1 - Smooth(-len, len, along) * 0.5f);
      const float shape = Smooth(1.0f, 0.2f, std::hypot(across / width, along / len));
      const float feather = 0.65f + 0.35f * Streaks(x, bowed, kTile, 24, 192, 835);
      const float p = shape * feather;
      if (p > plume) {
        plume = p;
        tone = Smooth(-len, len, along) * 0.6f + Hash2(i, j, 836) * 0.4f;
      }
    }
  plume *= Smooth(0.2f, 0.45f, clumps);
  return Mix(c, Mix(Hex(0x7c766a), Hex(0x928e82), tone), plume * 0.65f);
}

// The path's flagstones: rows of worn grey stones of different lengths, two
// or three across, with moss in the joints.
Rgba PathStones(float x, float y) {
  const int row = int(std::floor(y / 20));
  const float along = y - float(row) * 20;
  const int r = ((row % 26) + 26) % 26;  // 26 rows of 20 px, near enough the tile: the seam is a joint
  const float split1 = -kPathHalf + 18 + 16 * Hash2(r, 1, 861);
  const float split2 = Hash2(r, 2, 861) < 0.5f ? split1 + 20 + 8 * Hash2(r, 3, 861) : kPathHalf + 10;
  const int stone = x < split1 ? 0 : x < split2 ? 1 : 2;
  const float across = std::min(std::abs(x - split1), std::abs(x - split2));
  const float rowEnd = (r == 25) ? kTile - 25 * 20 : 20;
  const float joint = std::min({along, rowEnd - along, across});
  Rgba c = Mix(Hex(0x545048), Hex(0x625e56), Hash2(r, stone, 862));
  c = Mix(c, Hex(0x48463e), Fbm(x, y, kTile, 32, 2, 863) * 0.5f);
  c = Mix(c, Mix(Hex(0x383a2e), Hex(0x42462f), Fbm(x, y, kTile, 16, 2, 864)), Smooth(2.0f, 0.5f, joint));
  return c;
}

Rgba Ground(float x, float y) {
  const float px = Wrapped(x);  // across the path, 0 on its middle
  const float edge = kPathHalf + (Fbm(x, y, kTile, 16, 2, 871) - 0.5f) * 10;
  const float onPath = Smooth(edge + 1.5f, edge - 1.5f, std::abs(px));
  Rgba c = Mix(Grass(x, y), PathStones(px, y), onPath);
  // The gates' beams and the maples' crowns shade the ground under them (the
  // sun stands high and a little behind the camera).
  const float g = FromGate(y - 6);
  const float beam = Smooth(62, 56, std::abs(px)) * Smooth(9, 5, std::abs(g));
  float shade = beam * 0.45f;
  // The pillars' stone feet and the black lacquer of their bases.
  for (float side : {-1.0f, 1.0f}) {
    const float d = std::hypot(px - side * kPillarX, FromGate(y));
    c = Mix(c, Mix(Hex(0x5c5a52), Hex(0x4a4840), Smooth(9, 5, d)), Smooth(10, 9, d));
    c = Mix(c, Hex(0x2a2220), Smooth(5.5f, 4.5f, d));
  }
  Rgba leaf{};
  const float l = Leaf(x, y, 881, onPath > 0.5f ? 0.3f : 0.08f, leaf);
  c = Mix(c, leaf, l * 0.85f);
  // Dappled shade under the maples off the path.
  const float crowns = Fbm(x, y, kTile, 4, 3, 891);
  shade = std::max(shade, Smooth(0.55f, 0.7f, crowns) * Smooth(70, 110, std::abs(px)) * 0.35f);
  return Mix(c, Hex(0x22241e), shade);
}

// The grass round the shrine, with no path through it.
Rgba Field(float x, float y) {
  Rgba leaf{};
  const float l = Leaf(x, y, 883, 0.1f, leaf);
  return Mix(Grass(x, y), leaf, l * 0.85f);
}

// Above the ground: the gates' top beams across the path (black-capped,
// vermilion under it, weathered) and the maples' crowns, red and gold, off
// the path; see-through between.
Rgba Canopy(float x, float y) {
  const float px = Wrapped(x);
  Rgba c = kNone;
  // Crowns on both sides of the path, eight to a tile, their sides taking
  // turns; each reaches toward the path but is pruned back from the gates.
  constexpr int kCrowns = 8;
  for (int k = 0; k < kCrowns; ++k) {
    const float side = (k % 2) ? 1.0f : -1.0f;
    const float cx = side * (112 + 44 * Hash2(k, 0, 901));
    const float cy = (float(k) + 0.5f) * (kTile / kCrowns) + (Hash2(k, 1, 902) - 0.5f) * 30;
    const float dx = Wrapped(x - cx), dy = Wrapped(y - cy);
    const float r = 44 + 24 * Hash2(k, 2, 903);
    const float d = std::hypot(dx, dy);
    if (d > r + 20) continue;
    const float leaves = Fbm(x, y, kTile, 32, 3, 911);
    const float body = Smooth(r + 10, r * 0.4f, d + (leaves - 0.5f) * 40);
    const float gaps = Smooth(0.28f, 0.38f, leaves);
    const float a = body * gaps * Smooth(66, 86, std::abs(px));
    if (a <= 0) continue;
    // Each tree has its own tint from rust red to gold; lit from the top.
    const float tint = Hash2(k, 3, 904);
    Rgba leaf = tint < 0.6f ? Mix(Hex(0x6e3228), Hex(0x84422c), tint / 0.6f) : Mix(Hex(0x846a34), Hex(0x7c5a2e), tint);
    leaf = Mix(leaf, Hex(0x3a2220), Smooth(0.0f, -r, dy) * 0.35f + (1 - leaves) * 0.3f);
    c = Over(WithAlpha(leaf, a * 0.95f), c);
  }
  // The gate: the black-capped top beam, wider than the path with its ends
  // lifted, and the vermilion tie beam a little nearer.
  const float g = FromGate(y);
  const float weather = Fbm(x, y, kTile, 48, 2, 921);
  const float capHalf = 10 + 3 * Smooth(40, 62, std::abs(px));
  const float cap = Smooth(66, 63, std::abs(px)) * Smooth(capHalf * 0.5f + 1, capHalf * 0.5f - 1, std::abs(g - 2));
  const float under = Smooth(60, 57, std::abs(px)) * Smooth(4, 2.5f, std::abs(g + 6));
  const float tie = Smooth(52, 49, std::abs(px)) * Smooth(3.5f, 2.0f, std::abs(g + 18));
  Rgba vermilion = Mix(Hex(0x7c4434), Hex(0x6a3e32), weather);
  if (tie > 0) c = Over(WithAlpha(vermilion, tie), c);
  if (under > 0) c = Over(WithAlpha(Mix(vermilion, Hex(0x5a2a22), 0.3f), under), c);
  if (cap > 0) c = Over(WithAlpha(Mix(Hex(0x2a2422), Hex(0x3a3230), weather), cap), c);
  return c;
}

// Wind running over the grass: broad soft bands of silver, across the wind.
Rgba Wind(float x, float y) {
  const float band = Streaks(x - y, y, kTile, 3, 10, 931);
  const float gust = Fbm(x, y, kTile, 2, 3, 941);
  return WithAlpha(Hex(0xa8a8a0), Smooth(0.55f, 0.85f, band) * Smooth(0.35f, 0.7f, gust) * 0.3f);
}

// Noon haze: clear near (bottom), thick far (top).
Rgba Haze(float, float y) { return WithAlpha(Hex(0x7a8084), Smooth(96, 256, y) * 0.6f); }

// A gate pillar: vermilion, rounder in the light, black at its foot.
Rgba Pillar(float x, float y) {
  const float round = std::sin((x / 16) * kPi);
  Rgba c = Mix(Hex(0x583028), Hex(0x7c4636), round);
  c = Mix(c, Hex(0x4a2620), Fbm(x, y, 64, 4, 2, 951) * 0.4f);
  return Mix(c, Mix(Hex(0x1e1a18), Hex(0x2e2826), round), Smooth(11, 9, y));
}

// ---- the shrine: the mirror-floor (one disc over the whole texture) and the
// stone court round it (the court's texture spans 3.2 times the disc's radius).

constexpr float kDisc = 248;  // the disc's radius in its texture

// A fox running along the ring, in its own frame: t along the ring (its
// head toward +t), n outward.
float Fox(float t, float n) {
  float d = SdEllipse(t, n, 0, 0, 20, 7);
  d = std::max(d, SdEllipse(t, n, 24, 3, 8, 6));     // head
  d = std::max(d, SdEllipse(t, n, 32, 1, 6, 2.5f));  // muzzle
  d = std::max(d, SdEllipse(t, n, 21, 9, 2.5f, 5));  // ears
  d = std::max(d, SdEllipse(t, n, 26, 9.5f, 2.5f, 5));
  d = std::max(d, SdEllipse(t, n, -30, 5, 16, 6.5f));  // the great tail, lifted
  d = std::max(d, SdEllipse(t, n, 12, -8, 9, 2));      // legs, stretched in the run
  d = std::max(d, SdEllipse(t, n, -14, -8, 9, 2));
  return d;
}

Rgba Mirror(float x, float y) {
  const float dx = x - 256, dy = y - 256;
  const float r = std::hypot(dx, dy);
  if (r > kDisc + 2) return kNone;
  const float a = std::atan2(dy, dx);
  // Bronze, worn and brushed round the centre, with spots of verdigris.
  const float brushed = Streaks(a * 512 / (2 * kPi), r, 512, 128, 8, 961);
  Rgba c = Mix(Hex(0x4c3e2e), Hex(0x5a4a36), brushed * 0.6f + Fbm(x, y, 512, 4, 3, 962) * 0.4f);
  c = Mix(c, Hex(0x44504a), Smooth(0.6f, 0.75f, Fbm(x, y, 512, 8, 3, 963)) * 0.45f);
  const Rgba gold = Hex(0x7c6a46);
  auto inlay = [&](float amount) { c = Mix(c, gold, std::clamp(amount, 0.0f, 1.0f) * 0.85f); };
  // The sun at the middle, rays round it.
  inlay(Smooth(26, 24, r));
  const float rays = std::abs(std::sin(a * 8));
  inlay(Smooth(0.25f, 0.1f, rays * r / 30) * Smooth(24, 26, r) * Smooth(48, 44, r));
  // The dial: hour lines from the sun's rays to the fox ring, a mark on each.
  auto fromSpoke = [&](int spokes) {
    const float every = 2 * kPi / float(spokes);
    return std::abs(a - every * std::round(a / every)) * r;
  };
  const float hour = fromSpoke(12);
  inlay(Smooth(1.6f, 0.6f, hour) * Smooth(56, 60, r) * Smooth(150, 146, r));
  inlay(Smooth(5, 3.5f, std::hypot(hour, r - 136)));
  inlay(LineAt(r, 60, 1.5f) + LineAt(r, 156, 1.5f) + LineAt(r, 160, 1.2f));
  // The ring of running foxes, eight of them chasing each other round.
  constexpr int kFoxes = 8;
  const float step = 2 * kPi / kFoxes;
  const float k = std::round(a / step);
  const float t = (a - k * step) * 190, n = r - 190;
  if (std::abs(n) < 30) inlay(Smooth(-1.0f, 1.0f, Fox(t, n)));
  // The rim: two gold lines, ticks between, darker bronze outside.
  inlay(LineAt(r, 220, 1.5f) + LineAt(r, 232, 1.5f));
  inlay(Smooth(1.4f, 0.5f, fromSpoke(72)) * Smooth(221, 223, r) * Smooth(231, 229, r));
  c = Mix(c, Hex(0x34281e), Smooth(234, 246, r) * 0.7f);
  return WithAlpha(c, Smooth(kDisc + 1, kDisc - 1, r));
}

// The stone court: a ring of curved flags round the disc, square flags out to
// the court's edge, where grass and fallen leaves take over.
Rgba Court(float x, float y) {
  const float dx = x - 256, dy = y - 256;
  const float r = std::hypot(dx, dy);
  constexpr float kRing = 256.0f / 1.6f;  // the disc's edge in this texture
  Rgba c;
  float joint = 0, tone = 0;
  if (r < kRing + 40) {
    const float a = std::atan2(dy, dx);
    const float seg = (a + kPi) / (2 * kPi) * 36;
    const float along = (seg - std::floor(seg)) * 2 * kPi * r / 36;
    joint = std::min({along, 2 * kPi * r / 36 - along, std::abs(r - kRing - 40)});
    tone = Hash2(int(seg), 1, 971);
  } else {
    const float gx = std::fmod(x + 512, 36.0f), gy = std::fmod(y + 512, 36.0f);
    joint = std::min({gx, 36 - gx, gy, 36 - gy});
    tone = Hash2(int((x + 512) / 36), int((y + 512) / 36), 972);
  }
  c = Mix(Hex(0x56534c), Hex(0x646058), tone);
  c = Mix(c, Hex(0x4a4842), Fbm(x, y, 512, 32, 2, 973) * 0.5f);
  c = Mix(c, Hex(0x3c3e32), Smooth(2.2f, 0.6f, joint));
  // The groove the disc turns in.
  c = Mix(c, Hex(0x1e1c18), Smooth(8, 1, std::abs(r - kRing)) * 0.8f);
  Rgba leaf{};
  const float fallen = Leaf(x, y, 981, 0.18f, leaf);
  c = Mix(c, leaf, fallen * 0.85f);
  // The court ends raggedly in the grass.
  const float edge = std::max(std::abs(dx), std::abs(dy)) + (Fbm(x, y, 512, 8, 2, 991) - 0.5f) * 30;
  return WithAlpha(c, Smooth(246, 226, edge));
}

// The hills ahead, over the whole width twice: a pale noon sky, far ridges
// blue in the haze, a nearer ridge of autumn woods, and haze at the foot
// where the grass meets them.
Rgba Hills(float x, float y) {
  const float h = y / 512;
  Rgba c = Mix(Hex(0x78828a), Hex(0x687684), Smooth(0.4f, 1.0f, h));
  const float clouds = Fbm(x, y * 3, 1024, 6, 4, 1001);
  c = Mix(c, Hex(0x868c92), Smooth(0.55f, 0.8f, clouds) * Smooth(0.55f, 0.75f, h) * 0.5f);
  // Ranges from far to near, each lower, darker and less blue.
  struct Range {
    float base, height;
    int cells, seed;
    std::uint32_t colour;
  };
  constexpr Range kRanges[] = {{0.34f, 0.2f, 3, 1011, 0x66707a}, {0.3f, 0.14f, 5, 1015, 0x5e6468}};
  for (const Range& r : kRanges) {
    const float top = r.base + r.height * Fbm(x, 0, 1024, r.cells, 5, r.seed);
    c = Mix(c, Mix(Hex(r.colour), Hex(0x6a7076), Smooth(top, r.base - 0.1f, h) * 0.6f),
            Smooth(top + 0.003f, top - 0.003f, h));
  }
  // The nearest hills wear autumn woods, rust and gold in the dark green.
  const float near = 0.24f + 0.1f * Fbm(x, 0, 1024, 8, 5, 1021);
  const float woods = Fbm(x, y, 1024, 64, 3, 1031);
  Rgba wood = Mix(Hex(0x46463a), Hex(0x54503e), Smooth(0.4f, 0.7f, woods));
  wood = Mix(wood, Mix(Hex(0x5e3a2e), Hex(0x6a5634), Fbm(x, y, 1024, 16, 2, 1051)),
             Smooth(0.55f, 0.7f, Fbm(x, y, 1024, 32, 3, 1041)) * 0.6f);
  c = Mix(c, wood, Smooth(near + 0.003f, near - 0.003f, h));
  return Mix(c, Hex(0x6a6e6a), Smooth(0.18f, 0.06f, h));
}

const RegisterStageTextures kStage4("St04", {{"ground.png", 512, 512, Ground},
                                             {"canopy.png", 512, 512, Canopy},
                                             {"wind.png", 512, 512, Wind},
                                             {"fog.png", 8, 256, Haze},
                                             {"pillar.png", 16, 64, Pillar},
                                             {"field.png", 512, 512, Field},
                                             {"mirror.png", 512, 512, Mirror},
                                             {"court.png", 512, 512, Court},
                                             {"hills.png", 1024, 512, Hills}});

}  // namespace
