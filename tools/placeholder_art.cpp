// Draws the placeholder sprite sheet procedurally and writes it as PNG + JSON
// (the sprite sheet format of engine/render/sprite.h), then the data that
// puts the bullet sheet on screen: the bullet asset sets, a template per
// bullet style with its hit shape and screen box sized to its sprite, the
// spawn flash and vanish templates and the (empty) scene remap profile. Pure
// arithmetic, no randomness: the same program always writes the same bytes.
//
//   tool_placeholder_art [assets folder]   (default: <source>/assets)

#include "tools/art_kit.h"

namespace {

using namespace art;

// Bullet look: white core, coloured rim, soft edge.
Rgba Bullet(Rgba colour, float d) {
  // d is the distance from the centre as a fraction of the radius, so 1 is the edge. The blend
  // runs from white at d = 0.5 to a parameter of 1 at d = 0.75; it goes on rising to 2 at the
  // edge, so the outer quarter relies on how Mix treats parameters above 1.
  if (d > 1.0f) return kNone;
  if (d < 0.5f) return kWhite;
  return Mix(kWhite, colour, (d - 0.5f) / 0.25f);
}

// Builds the generic sheet as a list of entries, each a name, a size in pixels and a function from
// a point to its colour. Nothing is drawn here: the functions are run later, after this one has
// returned, so they capture what they need by value.
std::vector<Entry> Entries() {
  std::vector<Entry> e;
  for (const auto& [name, c] : kPalette) {
    // A plain copy for the lambda to hold: before C++20 a structured binding such as c cannot be
    // captured.
    Rgba col = c;
    e.push_back({std::string("circle_") + name, 16, 16,
                 [col](float x, float y) { return Bullet(col, std::hypot(x - 8, y - 8) / 7.5f); }});
  }
  for (const auto& [name, c] : kPalette) {
    Rgba col = c;
    // Dividing each offset by its own radius turns the ellipse into a unit circle, so the round
    // bullet's shading works unchanged. The point (4, 15.5) gives d = 1, the tip of the long axis.
    e.push_back({std::string("rice_") + name, 8, 16,
                 [col](float x, float y) { return Bullet(col, std::hypot((x - 4) / 3.5f, (y - 8) / 7.5f)); }});
  }
  for (const auto& [name, c] : kPalette) {
    Rgba col = c;
    // Both stars are worked out once per colour and copied into the lambda, not rebuilt for each
    // pixel. The inner one has to be tested first, since its points lie within the outer star as
    // well.
    auto outer = StarPolygon(8, 8, 7.5f, 3.2f, 5);
    auto inner = StarPolygon(8, 8, 4.0f, 1.7f, 5);
    e.push_back({std::string("star_") + name, 16, 16, [col, outer, inner](float x, float y) {
                   if (InPolygon(inner, x, y)) return kWhite;
                   return InPolygon(outer, x, y) ? col : kNone;
                 }});
  }
  for (const auto& [name, c] : kPalette) {
    Rgba col = c;
    // Laser strip: length along x, width along y, bright centre line.
    e.push_back({std::string("laser_") + name, 64, 16, [col](float x, float y) {
                   // d is 0 on the centre line and 1 at the long edges of the strip.
                   const float d = std::abs(y - 8) / 8.0f;
                   // Fades the last 4 pixels at either end: x = 2 gives 0.5, and from x = 4 to x =
                   // 60 the factor stays at 1.
                   const float ends = std::min(1.0f, std::min(x, 64 - x) / 4.0f);
                   Rgba p = d < 0.25f ? kWhite : Mix(kWhite, col, (d - 0.25f) / 0.35f);
                   // The factor 1.6 keeps the strip opaque up to d = 0.375, after which it fades
                   // to nothing at d = 1; at d = 0.5 the alpha is 0.8. The clamp has to come
                   // before the end fade, or the surplus above 1 would cancel part of that fade.
                   p.a = std::clamp((1.0f - d) * 1.6f, 0.0f, 1.0f) * ends;
                   return p;
                 }});
  }
  const Rgba hull{0.85f, 0.88f, 0.95f, 1}, trim{0.25f, 0.45f, 0.95f, 1}, glass{0.3f, 0.9f, 1.0f, 1};
  // The wings taper upwards: 28 pixels across at y = 10 and 6 at y = 26. The middle is hidden by
  // the hull, which is tested earlier.
  const std::vector<std::array<float, 2>> wings = {{2, 10}, {30, 10}, {19, 26}, {13, 26}};
  e.push_back({"plane", 32, 48, [=](float x, float y) {
                 // The first matching test wins, so the order of these lines is the drawing order
                 // from front to back. The glass lies wholly inside the hull ellipse and would
                 // vanish if the hull were tested first.
                 if (std::hypot((x - 16) / 2.5f, (y - 30) / 4.0f) < 1) return glass;
                 if (std::hypot((x - 16) / 5.0f, (y - 24) / 21.0f) < 1) return hull;
                 if (InPolygon(wings, x, y)) return trim;
                 // Exhaust flame below the hull, fading downwards: the alpha is 1 near y = 6, 0.5
                 // at y = 3 and 0 at the bottom edge.
                 if (y < 6 && std::abs(x - 16) < 2.5f) return Rgba{1, 0.6f, 0.2f, y / 6};
                 return kNone;
               }});
  const Rgba body{0.95f, 0.55f, 0.75f, 1}, wing{0.7f, 0.85f, 1.0f, 0.6f}, eye{0.1f, 0.1f, 0.2f, 1};
  e.push_back({"enemy", 32, 32, [=](float x, float y) {
                 // Front to back again: the eyes sit 3.5 pixels either side of the middle on top
                 // of the body, and the body covers the inner parts of the half-transparent wings.
                 if (std::hypot(x - 12.5f, y - 18) < 1.5f || std::hypot(x - 19.5f, y - 18) < 1.5f) return eye;
                 if (std::hypot(x - 16, y - 16) < 8) return body;
                 if (std::hypot((x - 6) / 6.0f, (y - 20) / 9.0f) < 1 ||
                     std::hypot((x - 26) / 6.0f, (y - 20) / 9.0f) < 1)
                   return wing;
                 return kNone;
               }});
  // Makes the pixel function of an item from a frame colour, a mark colour and a test for the
  // mark. The returned lambda holds copies of all three, so the temporaries passed in below may go
  // away.
  auto item = [](Rgba frame, Rgba mark, std::function<bool(float, float)> inMark) {
    return [=](float x, float y) {
      // Distances from the centre along each axis, which make the outline square: beyond 7 is
      // empty, from 6 to 7 is the white border, and the mark or the frame colour fills the rest.
      const float ax = std::abs(x - 8), ay = std::abs(y - 8);
      if (ax > 7 || ay > 7) return kNone;
      if (ax > 6 || ay > 6) return kWhite;
      return inMark(x, y) ? mark : frame;
    };
  };
  auto diamond = [](float x, float y) { return std::abs(x - 8) + std::abs(y - 8) < 4.5f; };
  // The union of an upright and a level strip, each 3 pixels wide, which makes a cross. The strips
  // have no ends of their own; the border tests in item cut them off 6 pixels from the centre.
  auto bar = [](float x, float y) { return std::abs(x - 8) < 1.5f || std::abs(y - 8) < 1.5f; };
  e.push_back({"item_power", 16, 16, item({0.9f, 0.15f, 0.15f, 1}, kWhite, bar)});
  e.push_back({"item_point", 16, 16, item({0.2f, 0.35f, 0.95f, 1}, kWhite, diamond)});
  e.push_back({"item_bomb", 16, 16, item({0.2f, 0.8f, 0.3f, 1}, kWhite, diamond)});
  e.push_back({"item_life", 16, 16, item({0.95f, 0.4f, 0.7f, 1}, kWhite, bar)});
  // A white disc of radius 2.6 in a red ring that reaches out to 3.8, just inside the 8 pixel
  // sprite.
  e.push_back({"hitpoint", 8, 8, [](float x, float y) {
                 const float d = std::hypot(x - 4, y - 4);
                 if (d > 3.8f) return kNone;
                 return d < 2.6f ? kWhite : Rgba{0.9f, 0.1f, 0.1f, 1};
               }});
  e.push_back({"white", 8, 8, [](float, float) { return kWhite; }});
  return e;
}

// ---- bullets: the 29 shapes of BulletStyle 1..29 in the eight colours.
//
// Shapes are signed distances in pixels (positive inside); a bullet is its
// colour within kRim pixels of the edge and white further in. Sprites face
// up (+y): an unrotated bullet flies up.

std::vector<std::array<float, 2>> HeartPolygon(float cx, float cy, float scale) {
  // Samples a closed parametric curve at 64 even steps. The last point is not a repeat of the
  // first, so the closing edge is left to the polygon functions. At t = 0 the curve is in the
  // notch (hy = 5) and at half a turn at the lower tip (hy = -17). With scale 0.44 and centre (8,
  // 8.5) the heart spans x from 0.96 to 15.04 and its tip is at y = 1.02, inside a 16 pixel
  // sprite.
  std::vector<std::array<float, 2>> p;
  for (int i = 0; i < 64; ++i) {
    const float t = float(i) * 2.0f * 3.14159265f / 64.0f;
    const float s = std::sin(t);
    const float hx = 16 * s * s * s;
    const float hy = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    p.push_back({cx + hx * scale, cy + hy * scale});
  }
  return p;
}

// One row of the shape table. id is the bulletStyle number that goes into sprite names, template
// paths and asset lists. w and h are the sprite size in pixels, from which the hit shape, the
// screen box and the vanish scale are derived too, so resizing a sprite also changes how it
// collides. make returns the pixel function for a given colour.
struct Style {
  int id;
  const char* what;
  int w, h;
  std::function<Shape(Rgba)> make;
};

// The single table behind both the bullet sprites and their data: BulletEntries() draws every row
// in every colour and WriteContent() writes the matching templates and lists. Style 0 has no row
// because it has no sprite; WriteContent() handles it by itself. The position of a row only
// decides its place in the development barrage, as everything else goes by id.
std::vector<Style> Styles() {
  using P = std::vector<std::array<float, 2>>;
  // The helpers return distance functions that own copies of their numbers or points, so the
  // shapes stay valid after Styles() has returned.
  auto ellipse = [](float cx, float cy, float rx, float ry) {
    return [=](float x, float y) { return SdEllipse(x, y, cx, cy, rx, ry); };
  };
  auto poly = [](P p) { return [p](float x, float y) { return SdPolygon(p, x, y); }; };
  return {
      {1, "scale", 14, 16,
       [=](Rgba c) {
         // With distances positive inside, std::max of two shapes is their union and std::min
         // their intersection. Here a kite gives the point and an ellipse the rounded base; the
         // other compound shapes below are joined the same way.
         P p = {{7, 15.5f}, {13, 6}, {7, 0.5f}, {1, 6}};
         return Filled(c,
                       [=](float x, float y) { return std::max(SdPolygon(p, x, y), SdEllipse(x, y, 7, 6, 6, 5.5f)); });
       }},
      {2, "dot", 8, 8, [=](Rgba c) { return Filled(c, ellipse(4, 4, 3.6f, 3.6f), 1.6f); }},
      {3, "rice", 8, 16, [=](Rgba c) { return Filled(c, ellipse(4, 8, 3.6f, 7.6f), 1.8f); }},
      {4, "small_rice", 6, 12, [=](Rgba c) { return Filled(c, ellipse(3, 6, 2.6f, 5.6f), 1.4f); }},
      {5, "capsule", 10, 22,
       [=](Rgba c) {
         return Filled(c, [](float x, float y) {
           // Clamping y finds the nearest point of the spine from (5, 5) to (5, 17), and the
           // distance to it is taken from the radius. For (5, 20) the nearest point is (5, 17), 3
           // pixels away, which gives 1.6 inside.
           const float cy = std::clamp(y, 5.0f, 17.0f);
           return 4.6f - std::hypot(x - 5, y - cy);
         });
       }},
      {6, "talisman", 12, 18,
       [=](Rgba c) {
         return [c](float x, float y) {
           // Distance to the nearest side of a rectangle set in by half a pixel. The colour goes
           // on a 2 pixel border and on a band 2 pixels high across the middle; the remaining area
           // is a pale paper tone, so the shape does without Filled.
           const float d = std::min(std::min(x - 0.5f, 11.5f - x), std::min(y - 0.5f, 17.5f - y));
           if (d <= 0) return kNone;
           if (d < 2 || std::abs(y - 9) < 1.0f) return c;
           return Rgba{1, 0.97f, 0.9f, 1};
         };
       }},
      {7, "crystal", 8, 18,
       [=](Rgba c) {
         return Filled(c, poly({{4, 17.5f}, {7.5f, 9}, {4, 0.5f}, {0.5f, 9}}), 1.6f);
       }},
      {8, "small_star", 12, 12, [=](Rgba c) { return Filled(c, poly(StarPolygon(6, 6, 5.8f, 2.5f, 5)), 1.5f); }},
      {9, "large_star", 28, 28, [=](Rgba c) { return Filled(c, poly(StarPolygon(14, 14, 13.5f, 5.8f, 5)), 3.0f); }},
      {10, "small_orb", 10, 10, [=](Rgba c) { return Filled(c, ellipse(5, 5, 4.6f, 4.6f), 1.8f); }},
      {11, "medium_orb", 16, 16, [=](Rgba c) { return Filled(c, ellipse(8, 8, 7.6f, 7.6f), 2.6f); }},
      {12, "large_orb", 32, 32, [=](Rgba c) { return Filled(c, ellipse(16, 16, 15.5f, 15.5f), 4.5f); }},
      {13, "large_glow", 48, 48, [=](Rgba c) { return Glow(c, ellipse(24, 24, 23.5f, 23.5f), 16); }},
      {14, "ring_orb", 16, 16,
       [=](Rgba c) {
         return Filled(
             c,
             [](float x, float y) {
               const float r = std::hypot(x - 8, y - 8);
               // The nearer of the outer and the inner edge, widened by 1, so the value is
               // positive from r = 2.5 to r = 8.6. It peaks at 3.05 where r = 5.55, which stays
               // below the 5.0 handed to Filled.
               return std::min(7.6f - r, r - 3.5f) + 1.0f;
             },
             5.0f);
       }},
      {15, "ellipse", 12, 20, [=](Rgba c) { return Filled(c, ellipse(6, 10, 5.5f, 9.5f), 2.2f); }},
      {16, "butterfly", 24, 24,
       [=](Rgba c) {
         return Filled(
             c,
             [](float x, float y) {
               // Two upper and two lower wings, mirrored about x = 12. The thin upright body
               // ellipse is joined to them next and closes the gap in the middle.
               const float wing = std::max(std::max(SdEllipse(x, y, 7, 15, 6, 7), SdEllipse(x, y, 17, 15, 6, 7)),
                                           std::max(SdEllipse(x, y, 8, 7, 5, 5), SdEllipse(x, y, 16, 7, 5, 5)));
               return std::max(wing, SdEllipse(x, y, 12, 12, 1.8f, 9));
             },
             2.0f);
       }},
      {17, "kunai", 8, 22,
       [=](Rgba c) {
         P blade = {{4, 21.5f}, {7.5f, 10}, {4, 7}, {0.5f, 10}};
         return Filled(
             c,
             [=](float x, float y) {
               // The handle is a rectangle 3 pixels wide from y = 0.5 to y = 8. It runs 1 pixel
               // past the blade's lower corner at y = 7, so the two parts join without a gap.
               const float handle = std::min(1.5f - std::abs(x - 4), std::min(y - 0.5f, 8.0f - y));
               return std::max(SdPolygon(blade, x, y), handle);
             },
             1.4f);
       }},
      {18, "knife", 10, 26,
       [=](Rgba c) {
         P blade = {{5, 25.5f}, {9.5f, 6}, {5, 4}, {0.5f, 6}};
         return Filled(
             c,
             [=](float x, float y) {
               // A hilt 9 pixels wide, nearly the full sprite, from y = 0.5 to y = 5.5; the
               // blade's lower corner at y = 4 is buried in it.
               const float hilt = std::min(4.5f - std::abs(x - 5), std::min(y - 0.5f, 5.5f - y));
               return std::max(SdPolygon(blade, x, y), hilt);
             },
             1.6f);
       }},
      {19, "arrow", 8, 22,
       [=](Rgba c) {
         P head = {{4, 21.5f}, {7.5f, 14}, {0.5f, 14}};
         return Filled(
             c,
             [=](float x, float y) {
               // The shaft ends at y = 15, 1 pixel above the base of the head, so that the union
               // is a single piece.
               const float shaft = std::min(1.3f - std::abs(x - 4), std::min(y - 0.5f, 15.0f - y));
               return std::max(SdPolygon(head, x, y), shaft);
             },
             1.2f);
       }},
      {20, "heart", 16, 16, [=](Rgba c) { return Filled(c, poly(HeartPolygon(8, 8.5f, 0.44f)), 2.4f); }},
      {21, "black_heart", 16, 16,
       [=](Rgba c) {
         // Draws the ordinary heart once per colour and then swaps its white middle for
         // near-black. White has a channel sum of 3, so the 2.9 limit picks out the middle and
         // leaves the coloured rim. A palette colour with a sum above 2.9 would be swapped as
         // well.
         auto inner = Filled(c, poly(HeartPolygon(8, 8.5f, 0.44f)), 2.4f);
         return [inner](float x, float y) {
           Rgba p = inner(x, y);
           if (p.a > 0 && p.r + p.g + p.b > 2.9f) return Rgba{0.05f, 0.02f, 0.08f, 1};
           return p;
         };
       }},
      {22, "germ", 16, 16,
       [=](Rgba c) {
         return Filled(
             c,
             [](float x, float y) {
               // cos(a * 8) has eight peaks around the circle, one every 45 degrees. The outline
               // radius is 7.4 at the peaks; the std::max drops the negative half of the wave, so
               // between them it rests at 5.6 instead of dipping inwards.
               const float a = std::atan2(y - 8, x - 8);
               const float r = 5.6f + 1.8f * std::max(0.0f, std::cos(a * 8));
               return r - std::hypot(x - 8, y - 8);
             },
             2.2f);
       }},
      {23, "drop", 12, 18,
       [=](Rgba c) {
         // The point is at the bottom and the round part on top: as sprites fly towards +y, the
         // round end leads and the point trails.
         P tip = {{6, 0.5f}, {10.5f, 10}, {1.5f, 10}};
         return Filled(
             c, [=](float x, float y) { return std::max(SdPolygon(tip, x, y), SdEllipse(x, y, 6, 11.5f, 5, 5.5f)); },
             2.0f);
       }},
      {24, "lightning", 12, 26,
       [=](Rgba c) {
         return Filled(c, poly({{7, 25.5f}, {1, 12}, {5.5f, 12}, {3, 0.5f}, {11, 15}, {6.5f, 15}}), 1.2f);
       }},
      {25, "coin", 16, 16,
       [=](Rgba c) {
         // Every coin is gold with only a share of the bullet's colour, so the eight colours stay
         // close to each other.
         const Rgba gold = Mix({0.95f, 0.8f, 0.25f, 1}, c, 0.35f);
         return [gold](float x, float y) {
           const float r = std::hypot(x - 8, y - 8);
           if (r > 7.6f) return kNone;
           // A square hole 3.6 pixels across. It is tested before the colours, so the background
           // shows through.
           if (std::abs(x - 8) < 1.8f && std::abs(y - 8) < 1.8f) return kNone;
           return r > 6.2f ? Mix(gold, Rgba{0.5f, 0.35f, 0.1f, 1}, 0.5f) : gold;
         };
       }},
      {26, "fire", 16, 24,
       [=](Rgba c) {
         P tip = {{8, 23.5f}, {14, 9}, {2, 9}};
         return Glow(
             c, [=](float x, float y) { return std::max(SdPolygon(tip, x, y), SdEllipse(x, y, 8, 8, 6.5f, 7)); }, 6);
       }},
      {27, "four_star", 16, 16, [=](Rgba c) { return Filled(c, poly(StarPolygon(8, 8, 7.8f, 2.4f, 4)), 1.6f); }},
      {28, "round_glow", 32, 32, [=](Rgba c) { return Glow(c, ellipse(16, 16, 15.5f, 15.5f), 12); }},
      {29, "hex_glow", 32, 32,
       [=](Rgba c) { return Glow(c, poly(RegularPolygon(16, 16, 15.5f, 6, 3.14159265f / 2)), 10); }},
  };
}

// Lists the bullet sheet: every style in every colour, then the spawn flashes, the vanish frames
// and the laser parts. The data written by WriteContent() finds these sprites by name only, so a
// name changed here has to change there too.
std::vector<Entry> BulletEntries() {
  std::vector<Entry> e;
  for (const Style& s : Styles()) {
    for (int ci = 0; ci < int(kPalette.size()); ++ci) {
      char name[32];
      // Has to give the same text as BulletSpriteName(); style 3 in colour 5 is bullet_03_5. The
      // colour number is the index into kPalette, which the data files call colorStyle, so
      // reordering the palette recolours existing bullets.
      std::snprintf(name, sizeof name, "bullet_%02d_%d", s.id, ci);
      e.push_back({name, s.w, s.h, s.make(kPalette[std::size_t(ci)].c)});
    }
  }
  // Spawn flashes per colour and the four vanish frames (white, tinted when drawn).
  for (int ci = 0; ci < int(kPalette.size()); ++ci) {
    Rgba col = kPalette[std::size_t(ci)].c;
    e.push_back({"spawn_" + std::to_string(ci), 32, 32, [col](float x, float y) {
                   const float r = std::hypot(x - 16, y - 16);
                   if (r > 15.5f) return kNone;
                   // The colour moves from white to the bullet's own while the alpha falls in a
                   // straight line from 0.9 to 0; halfway out, at r = 7.75, the blend is 0.5 and
                   // the alpha 0.45.
                   Rgba p = Mix(kWhite, col, r / 15.5f);
                   p.a = std::clamp(1.0f - r / 15.5f, 0.0f, 1.0f) * 0.9f;
                   return p;
                 }});
  }
  for (int f = 0; f < 4; ++f) {
    // The ring grows, thins and fades from frame to frame: frame 0 has radius 5, half-width 3 and
    // alpha 1, frame 3 has radius 14, half-width 1.5 and alpha 0.4. The last one reaches 15.5
    // pixels from the centre, which just fits the 32 pixel sprite; a further frame would be cut
    // off.
    const float radius = 5.0f + 3.0f * float(f), width = 3.0f - 0.5f * float(f), alpha = 1.0f - 0.2f * float(f);
    e.push_back({"bullet_end_" + std::to_string(f), 32, 32, [=](float x, float y) {
                   // Distance from the ring's middle line, where the alpha is highest; it falls
                   // evenly to 0 at the half-width on both sides.
                   const float d = std::abs(std::hypot(x - 16, y - 16) - radius);
                   if (d > width) return kNone;
                   return Rgba{1, 1, 1, alpha * (1.0f - d / width)};
                 }});
  }
  // Laser parts per colour: the body strip runs along y (a laser faces up),
  // the head and the muzzle glow are round.
  for (int ci = 0; ci < int(kPalette.size()); ++ci) {
    Rgba col = kPalette[std::size_t(ci)].c;
    e.push_back({"laser_body_" + std::to_string(ci), 16, 64,
                 [col](float x, float y) {
                   // The same cross profile as the laser strip in Entries(), but measured along x
                   // and without the fade at the ends, so the strip keeps its full strength over
                   // its whole length.
                   const float d = std::abs(x - 8) / 8.0f;
                   Rgba p = d < 0.25f ? kWhite : Mix(kWhite, col, (d - 0.25f) / 0.35f);
                   p.a = std::clamp((1.0f - d) * 1.6f, 0.0f, 1.0f);
                   return p;
                 },
                 0.5f, 0.0f});
    e.push_back({"laser_head_" + std::to_string(ci), 16, 16,
                 Glow(
                     col, [](float x, float y) { return SdEllipse(x, y, 8, 8, 7.5f, 7.5f); }, 5)});
    e.push_back({"laser_shootpoint_" + std::to_string(ci), 32, 32,
                 Glow(
                     col, [](float x, float y) { return SdEllipse(x, y, 16, 16, 15.5f, 15.5f); }, 12)});
  }
  return e;
}

// ---- data: asset sets and templates for the bullet sheet ----

constexpr const char* kBulletSheet = "Sprites/placeholder_bullets";

// Names a sprite by sheet and sprite name, the form in which the asset lists and effect templates
// written below point at the bullet sheet.
OJson SpriteRef(const std::string& name) { return {{"sheet", kBulletSheet}, {"sprite", name}}; }

std::string BulletSpriteName(int style, int colour) {
  // Large enough for any two ints: 7 characters of prefix, at most 11 for each number, the
  // underscore and the terminator make 31.
  char name[32];
  std::snprintf(name, sizeof name, "bullet_%02d_%d", style, colour);
  return name;
}

// The path relative to the assets folder and without an extension. The lists store it in this
// form; code that writes the file adds .json itself.
std::string TemplatePath(int style) {
  char name[48];
  std::snprintf(name, sizeof name, "Prefabs/Bullets/bullet_%02d", style);
  return name;
}

// A round hit circle for round shapes, an oriented box along the flight for
// long ones; both well inside the sprite, as players expect of bullets.
OJson HitShape(const Style& s) {
  const double w = s.w, h = s.h;
  // Rounds to one decimal so that the files hold 4.5 and not 4.48.
  auto tenths = [](double v) { return std::round(v * 10.0) / 10.0; };
  // Anything more than 1.4 times as tall as wide gets a box. The talisman (12 by 18) passes, as 18
  // > 16.8, and gets 6.0 by 10.8. The scale (14 by 16) fails, as 16 < 19.6, and gets a circle of
  // radius 4.5 from its smaller side.
  if (h > w * 1.4) return {{"type", 2}, {"rectangle_width", tenths(w * 0.5)}, {"rectangle_height", tenths(h * 0.6)}};
  return {{"type", 0}, {"circle_radius", tenths(std::min(w, h) * 0.32)}};
}

OJson BulletTemplate(const Style& s) {
  // Strips the folder from the template path, which leaves the bare name, such as bullet_05, for
  // the root object.
  const std::string name = TemplatePath(s.id).substr(std::string("Prefabs/Bullets/").size());
  OJson components = OJson::array();
  // The template itself shows colour 0; the sprites for all the colours are listed per style in
  // bullet_asset_set.json.
  components.push_back(
      {{"type", "SpriteRenderer"},
       {"fields",
        {{"sheet", kBulletSheet}, {"sprite", BulletSpriteName(s.id, 0)}, {"sortingLayer", "bullet_normal"}}}});
  components.push_back({{"type", "STGCollider"}, {"fields", HitShape(s)}});
  // The screen box takes the full sprite size, unlike the hit shape, which is kept well inside it.
  components.push_back({{"type", "STGBoundingBox"}, {"fields", {{"type", 1}, {"width", s.w}, {"height", s.h}}}});
  components.push_back({{"type", "BulletObject_CS"}});
  return {{"$type", "ObjectTemplate"}, {"root", {{"name", name}, {"components", components}}}};
}

// ---- lasers: templates per laser type and the asset entry of every colour ----

constexpr const char* kLaserSheet = "Sprites/Lasers/lasers";

// Laser data points at kLaserSheet with names such as line_0 and head_0, not at the laser_body_
// and laser_head_ sprites that BulletEntries() puts on the bullet sheet.
OJson LaserSprite(const std::string& name) { return {{"sheet", kLaserSheet}, {"sprite", name}}; }
// A reference to whatever carries the same "id" within one template. The numbers are given out by
// hand, so each has to be unique in its template and agree with the Renderer() or GlowRoot() call
// that sets it.
OJson Ref(int id) { return {{"$ref", id}}; }
OJson Renderer(int id, const char* sheet, const std::string& sprite, const char* layer) {
  return {{"type", "SpriteRenderer"},
          {"id", id},
          {"fields", {{"sheet", sheet}, {"sprite", sprite}, {"sortingLayer", layer}}}};
}
// An unscaled root holding one glow renderer.
OJson GlowRoot(const char* name, int rootId, int rendererId, const std::string& sprite) {
  // Two ids are needed because the root and the renderer are referred to separately.
  // GlowRoot("shootPoint", 2, 3, ...) makes an object shootPointRoot with id 2, whose child
  // shootPoint holds the renderer with id 3.
  return {{"name", std::string(name) + "Root"},
          {"id", rootId},
          {"children",
           {{{"name", name}, {"components", {Renderer(rendererId, kLaserSheet, sprite, "bullet_highlight")}}}}}};
}

bool WriteLasers(const std::filesystem::path& assets, OJson& laserTemplates) {
  // Failures are gathered with &=, which does not short-circuit: after one failed write the
  // remaining files are still attempted, and the caller gets false at the end.
  bool ok = true;
  // Line: the square body's width is the beam length at y scale 1; the hit
  // box runs from the muzzle along the facing (the sprite's +y).
  OJson line = {
      {"$type", "ObjectTemplate"},
      {"root",
       {{"name", "laser_line"},
        {"components",
         {Renderer(1, kLaserSheet, "line_0", "bullet_normal"),
          {{"type", "STGCollider"},
           {"fields",
            {{"type", 2},
             {"rectangle_width", 6.0},
             {"rectangle_height", 64.0},
             {"rectangle_centerOffset", {0.0, 32.0}}}}},
          {{"type", "STGBoundingBox"},
           {"fields",
            {{"type", 1}, {"width", 64}, {"height", 64}, {"useCenterOffset", true}, {"centerOffset", {0.0, 32.0}}}}},
          {{"type", "LineLaser"}, {"fields", {{"body", Ref(1)}, {"shootPoint", Ref(3)}, {"shootPointRoot", Ref(2)}}}}}},
        {"children", {GlowRoot("shootPoint", 2, 3, "shootpoint_0")}}}}};
  // Segment: the body hangs back from the head; baseBodyLength is its 64 pixels.
  OJson infos = OJson::array();
  // The three renderers of the segment template below: 1 is the body, 3 the head glow and 5 the
  // muzzle glow. Ids 2 and 4 are the roots around the glows and have no renderer.
  for (int id : {1, 3, 5}) infos.push_back({{"spRenderer", Ref(id)}});
  // The sprite box covers the 64 pixels behind the head, centred at y = -32. The hit box has the
  // same centre but is 60 long, from -2 to -62, so it stops 2 pixels short at each end.
  OJson segment = {
      {"$type", "ObjectTemplate"},
      {"root",
       {{"name", "laser_segment"},
        {"components",
         {Renderer(1, kLaserSheet, "segment_0", "bullet_normal"),
          {{"type", "STGCollider"},
           {"fields",
            {{"type", 2},
             {"rectangle_width", 6.0},
             {"rectangle_height", 60.0},
             {"rectangle_centerOffset", {0.0, -32.0}}}}},
          {{"type", "STGBoundingBox"},
           {"fields",
            {{"type", 1}, {"width", 16}, {"height", 64}, {"useCenterOffset", true}, {"centerOffset", {0.0, -32.0}}}}},
          {{"type", "SegmentLaser"},
           {"fields",
            {{"spriteRendererInfos", infos},
             {"body", Ref(1)},
             {"head", Ref(3)},
             {"shootPoint", Ref(5)},
             {"headRoot", Ref(2)},
             {"shootPointRoot", Ref(4)},
             {"baseBodyLength", 64.0}}}}}},
        {"children", {GlowRoot("head", 2, 3, "head_0"), GlowRoot("shootPoint", 4, 5, "shootpoint_0")}}}}};
  // Bent: the mesh is built in world space on its own child.
  OJson bend = {
      {"$type", "ObjectTemplate"},
      {"root",
       {{"name", "laser_bend"},
        {"components", {{{"type", "BendLaser"}, {"fields", {{"laserRendererObj", Ref(2)}}}}}},
        {"children",
         {{{"name", "mesh"}, {"id", 2}, {"components", {{{"type", "MeshFilter"}}, {{"type", "MeshRenderer"}}}}}}}}}};
  // The position in this array is the laserType: 0 line, 1 segment, 2 bent. The asset entries
  // further down use the same numbers, so the order is part of the data.
  const std::pair<const char*, OJson*> kinds[] = {{"Prefabs/Lasers/laser_line", &line},
                                                  {"Prefabs/Lasers/laser_segment", &segment},
                                                  {"Prefabs/Lasers/laser_bend", &bend}};
  for (int type = 0; type < 3; ++type) {
    ok &= WriteJson(assets / (std::string(kinds[type].first) + ".json"), *kinds[type].second);
    laserTemplates.push_back({{"laserType", type}, {"template", kinds[type].first}});
  }

  // Three entries per colour, one for each laser type. The line laser has a muzzle sprite but no
  // head; the segment has both.
  OJson entries = OJson::array();
  for (int c = 0; c < int(kPalette.size()); ++c) {
    const std::string n = std::to_string(c);
    entries.push_back({{"laserType", 0},
                       {"colorStyle", c},
                       {"sprite", LaserSprite("line_" + n)},
                       {"sprite_shootPoint", LaserSprite("shootpoint_" + n)}});
    entries.push_back({{"laserType", 1},
                       {"colorStyle", c},
                       {"sprite", LaserSprite("segment_" + n)},
                       {"sprite_head", LaserSprite("head_" + n)},
                       {"sprite_shootPoint", LaserSprite("shootpoint_" + n)}});
    // The bent textures are lone pictures: a one-sprite sheet each.
    const std::string sheet = "Sprites/Lasers/bent_" + n;
    // Writes the sheet description only; the picture is named in "texture" and has to be 32 by 16
    // to match the rectangle.
    ok &= WriteJson(assets / (sheet + ".json"), {{"$type", "SpriteSheet"},
                                                 {"texture", "bent_" + n + ".png"},
                                                 {"pixelsPerUnit", 1},
                                                 {"sprites", {{{"name", "bent"}, {"rect", {0, 0, 32, 16}}}}}});
    entries.push_back({{"laserType", 2}, {"colorStyle", c}, {"sprite", {{"sheet", sheet}, {"sprite", "bent"}}}});
  }
  ok &= WriteJson(assets / "AssetSet/bullet_laser_asset_set.json",
                  {{"$type", "BulletLaserAssetSet"}, {"laserAssetList", entries}});
  return ok;
}

// ---- custom bullet classes: one template each, with their authored fields ----

bool WriteCustomBullets(const std::filesystem::path& assets) {
  // One row per custom class. cls serves as component type, root name and file name at once, and
  // fields is copied as it stands into the component.
  struct Custom {
    const char* cls;
    int style;      // the placeholder shape it is drawn with
    double radius;  // hit circle; force fields reach well past their sprite
    OJson fields;
  };
  // Keeps the colours in the order given: sprites(25, {5, 7, 0}) lists bullet_25_5, bullet_25_7
  // and bullet_25_0.
  auto sprites = [](int style, std::initializer_list<int> colours) {
    OJson a = OJson::array();
    for (int c : colours) a.push_back(SpriteRef(BulletSpriteName(style, c)));
    return a;
  };
  // Both states use the same shape, style 11, and differ only in colour, so a bounce shows as a
  // change from colour 1 to colour 0.
  const OJson styleInfo = {{"changeStyleOnBounce", true},
                           {"normalStateStyle", {{"bulletStyle", 11}, {"colorStyle", 1}}},
                           {"bounceStateStyle", {{"bulletStyle", 11}, {"colorStyle", 0}}}};
  const std::vector<Custom> customs = {
      {"CustomBullet_EdgeBounce", 11, 4.5, styleInfo},
      {"CustomBullet_Stage06LSC_Coin", 25, 4.5, {{"sprites", sprites(25, {5, 7, 0})}, {"startRotateSpeed", 6.0}}},
      {"CustomBullet_Stage06LSC_Gem", 7, 3.0, {{"sprites", sprites(7, {4, 0, 5})}, {"startRotateSpeed", -4.0}}},
      {"CustomBullet_Stage06LSC_SlowLine", 0, 2.0, OJson::object()},
      {"CustomBullet_StarFallEff", 9, 7.0, {{"starFallEffect", "Prefabs/Effect/eff_St06_star_fall"}}},
      {"CustomBullet_Stage04_3Spell_1_FF1", 13, 48.0, OJson::object()},
      {"CustomBullet_Stage04_3Spell_1_FF2", 13, 48.0, OJson::object()},
      {"CustomBullet_Stage04_3Spell_1_FF3", 13, 48.0, OJson::object()},
      {"CustomBullet_Stage04_3Spell_2_FF", 13, 64.0, OJson::object()},
      {"CustomBullet_StageEx_4Spell_3_FF", 13, 48.0, OJson::object()},
      {"CustomBullet_StageEx_5Spell_1_FF1", 13, 40.0, OJson::object()},
      {"CustomBullet_StageEx_5Spell_1_FF2", 13, 56.0, OJson::object()},
  };
  bool ok = true;
  for (const Custom& k : customs) {
    OJson renderer = {{"sortingLayer", "bullet_normal"}};
    // Style 0 keeps a renderer with a layer but no sprite. The others are drawn in colour 7, so
    // the palette needs at least eight entries for that sprite to exist.
    if (k.style != 0)
      renderer = {{"sheet", kBulletSheet}, {"sprite", BulletSpriteName(k.style, 7)}, {"sortingLayer", "bullet_normal"}};
    OJson component = {{"type", k.cls}};
    // Classes without authored fields get no "fields" key at all rather than an empty object.
    if (!k.fields.empty()) component["fields"] = k.fields;
    // The screen box is as wide as the hit circle but at least 16: radius 4.5 gives 16, radius 48
    // gives 96. The large force fields are thus measured by their reach and not by their 48 pixel
    // sprite.
    OJson doc = {{"$type", "ObjectTemplate"},
                 {"root",
                  {{"name", k.cls},
                   {"components",
                    {{{"type", "SpriteRenderer"}, {"fields", renderer}},
                     {{"type", "STGCollider"}, {"fields", {{"type", 0}, {"circle_radius", k.radius}}}},
                     {{"type", "STGBoundingBox"}, {"fields", {{"type", 0}, {"width", std::max(16.0, k.radius * 2.0)}}}},
                     component}}}}};
    ok &= WriteJson(assets / "Prefabs/Bullets/Custom" / (std::string(k.cls) + ".json"), doc);
  }
  return ok;
}

// Writes the data files around the two sheets from the same style table and palette that drew
// them, so sprites and data cannot drift apart in number. A failed write does not stop the later
// ones, and files already written stay in place; the result is true only if every write succeeded.
bool WriteContent(const std::filesystem::path& assets) {
  const std::vector<Style> styles = Styles();
  const int colours = int(kPalette.size());

  // One entry for each pair of style and colour. Style 0 is left out, having no sprite to name.
  OJson stills = OJson::array();
  for (const Style& s : styles)
    for (int c = 0; c < colours; ++c)
      stills.push_back({{"bulletStyle", s.id}, {"colorStyle", c}, {"sprite", SpriteRef(BulletSpriteName(s.id, c))}});
  bool ok =
      WriteJson(assets / "AssetSet/bullet_asset_set.json", {{"$type", "BulletAssetSet"}, {"bulletAssetList", stills}});
  ok &= WriteJson(assets / "AssetSet/bullet_asset_collection.json",
                  {{"$type", "BulletAssetCollection"},
                   {"bulletAssetSetList", {"AssetSet/bullet_asset_set"}},
                   {"bulletAnimAssetSetList", OJson::array()},
                   {"laserAssetSetList", {"AssetSet/bullet_laser_asset_set"}}});

  // Style 0 is the blank shape: no sprite, a small hit circle; barrages use
  // it for invisible carriers of bound emitters.
  OJson templates = OJson::array();
  templates.push_back({{"bulletStyle", 0}, {"template", TemplatePath(0)}});
  ok &= WriteJson(assets / (TemplatePath(0) + ".json"),
                  {{"$type", "ObjectTemplate"},
                   {"root",
                    {{"name", "bullet_00"},
                     {"components",
                      {{{"type", "SpriteRenderer"}, {"fields", {{"sortingLayer", "bullet_normal"}}}},
                       {{"type", "STGCollider"}, {"fields", {{"type", 0}, {"circle_radius", 2.0}}}},
                       {{"type", "STGBoundingBox"}, {"fields", {{"type", 0}, {"width", 8}}}},
                       {{"type", "BulletObject_CS"}}}}}}});
  for (const Style& s : styles) {
    templates.push_back({{"bulletStyle", s.id}, {"template", TemplatePath(s.id)}});
    ok &= WriteJson(assets / (TemplatePath(s.id) + ".json"), BulletTemplate(s));
  }
  OJson laserTemplates = OJson::array();
  // Has to run before bullet_prefab_set.json is written, because it fills laserTemplates, which
  // goes into that file.
  ok &= WriteLasers(assets, laserTemplates);
  ok &= WriteCustomBullets(assets);
  ok &= WriteJson(
      assets / "AssetSet/bullet_prefab_set.json",
      {{"$type", "BulletTemplateSet"}, {"bulletTemplateList", templates}, {"laserTemplateList", laserTemplates}});

  OJson spawns = OJson::array();
  for (int c = 0; c < colours; ++c)
    spawns.push_back({{"colorStyle", c}, {"sprite", SpriteRef("spawn_" + std::to_string(c))}});
  ok &= WriteJson(assets / "AssetSet/bullet_spawn_asset_set.json",
                  {{"$type", "BulletSpawnAssetSet"}, {"assetList", spawns}});

  // The vanish ring spans about the bullet; its frames are 32 pixels wide.
  OJson scales = OJson::array();
  // A shape 24 pixels on its longer side gets scale 1; the 8 pixel dot gets 0.33 and the 48 pixel
  // glow 2.0.
  for (const Style& s : styles)
    scales.push_back({{"bulletStyle", s.id}, {"scale", std::round(std::max(s.w, s.h) / 24.0 * 100.0) / 100.0}});
  OJson tints = OJson::array();
  for (int c = 0; c < colours; ++c) {
    const Rgba& col = kPalette[std::size_t(c)].c;
    // Widening a float to double exposes its error, so 0.95f would be written as 0.949999988;
    // rounding after the conversion gives 0.95.
    auto hundredths = [](float v) { return std::round(double(v) * 100.0) / 100.0; };
    tints.push_back({{"colorStyle", c}, {"color", {hundredths(col.r), hundredths(col.g), hundredths(col.b), 1.0}}});
  }
  ok &= WriteJson(assets / "AssetSet/bullet_end_asset_set.json",
                  {{"$type", "BulletEndAssetSet"}, {"scaleInfoList", scales}, {"colorInfoList", tints}});

  // Spawn flash: 12 steps of a growing, fading glow; the bullet waits for it.
  OJson flash = {
      {"$type", "ObjectTemplate"},
      {"root",
       {{"name", "eff_bullet_spawn"},
        {"components",
         {{{"type", "SpriteRenderer"},
           {"fields", {{"sheet", kBulletSheet}, {"sprite", "spawn_0"}, {"sortingLayer", "bullet_highlight"}}}},
          {{"type", "EffectObjectInfoComponent"}, {"fields", {{"frameDuration", 12}}}},
          {{"type", "BulletSpawnEffect"}}}}}}};
  ok &= WriteJson(assets / "Prefabs/Effect/eff_bullet_spawn.json", flash);
  OJson frames = OJson::array();
  // Listed from the smallest, brightest ring to the widest, faintest one, in the order
  // BulletEntries() draws them.
  for (int f = 0; f < 4; ++f) frames.push_back(SpriteRef("bullet_end_" + std::to_string(f)));
  OJson vanish = {
      {"$type", "ObjectTemplate"},
      {"root",
       {{"name", "eff_bullet_end"},
        {"components",
         {{{"type", "SpriteRenderer"},
           {"fields", {{"sheet", kBulletSheet}, {"sprite", "bullet_end_0"}, {"sortingLayer", "bullet_highlight"}}}},
          {{"type", "BulletEndEffect"}, {"fields", {{"animSprites", frames}}}}}}}}};
  ok &= WriteJson(assets / "Prefabs/Effect/eff_bullet_end.json", vanish);

  // A development barrage that lays every shape in every colour out on the
  // field through the factories: two shapes per row, eight colours each.
  OJson sheet = OJson::array();
  for (std::size_t i = 0; i < styles.size(); ++i) {
    for (int c = 0; c < colours; ++c) {
      // Even table rows fill columns 0 to 7 and odd ones 8 to 15. The fourth style (i = 3) in
      // colour 2 lands in column 10, row 1, which is x = 60, y = 177.
      const int column = int(i % 2) * colours + c, row = int(i / 2);
      // Sixteen columns span x from -180 to 180, and the 29 styles take 15 rows, from y = 206 down
      // to y = -200. More styles would add rows further down unless the spacing of 29 is reduced.
      const double x = -180.0 + 24.0 * column, y = 206.0 - 29.0 * row;
      // Speed 0, a very long life and destroyOnOutside off keep the bullets standing where they
      // appear. Start 30 plus duration 1 falls within the layer's duration of 40 set below.
      sheet.push_back({{"name", BulletSpriteName(styles[i].id, c)},
                       {"posX", x},
                       {"posY", y},
                       {"start", 30},
                       {"duration", 1},
                       {"emitInterval", "1"},
                       {"emitDegree", "-90"},
                       {"bullet",
                        {{"style", styles[i].id},
                         {"colorStyle", c},
                         {"moveSpeed", "0"},
                         {"lifeTime", "100000"},
                         {"destroyOnOutside", false}}}});
    }
  }
  ok &= WriteJson(assets / "Barrages/dev_bullet_sheet.json",
                  {{"$type", "BarrageProfile"},
                   {"description", "Development: every bullet shape in every colour, fired once and left standing"},
                   {"emitters", sheet},
                   {"layers", {{{"duration", 40}, {"loopCount", 1}}}}});

  ok &= WriteJson(assets / "_Configs/scene_remap_profile.json",
                  {{"$type", "SceneRemapProfile"}, {"remapInfoList", OJson::array()}});
  if (ok) std::printf("wrote the bullet asset sets and templates under %s\n", assets.string().c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Without an argument the assets folder of the source tree is used, whose path is built in
  // through the QV_SOURCE_DIR macro.
  const std::filesystem::path assets =
      argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(QV_SOURCE_DIR) / "assets";
  const std::filesystem::path out = assets / "Sprites";
  // The sheets come before the data that names their sprites, and each step runs only if the one
  // before it succeeded, so a failure while drawing leaves the existing data files untouched.
  if (!WriteSheet(out, "placeholder_generic", Entries(), 256)) return 1;
  // The folder and this name together have to match kBulletSheet, through which all the bullet
  // data finds the sheet.
  if (!WriteSheet(out, "placeholder_bullets", BulletEntries(), 512)) return 1;
  if (!WriteContent(assets)) return 1;
  return 0;
}
