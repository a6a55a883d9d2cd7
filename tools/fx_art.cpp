// Draws the play field's procedural art: laser parts, effects and items.
//
//   tool_fx_art [assets folder]   (default: <source>/assets)
//
// Writes Sprites/Lasers/lasers + Sprites/Lasers/bent_<colour>.png,
// Sprites/Effects/effects and Sprites/Items/items. Lights are drawn white or
// pale so that templates can tint them; bullets keep their own sheet.

#include "tools/art_kit.h"

namespace {

using namespace art;
namespace fs = std::filesystem;

// Pixels per unit of the sharp field art (about what the canvas shows: the
// field's 384 units span 1080 pixels).
constexpr float kFine = 3;

// A glow whose alpha falls from 1 at distance 0 to 0 at `radius`, white at
// the core and `col` outside it.
Shape RadialGlow(Rgba col, float cx, float cy, float radius, float core, float power = 1.6f) {
  // d is the distance as a fraction of radius, and core is a fraction too. The test for d >= 1 has
  // to come before pow, since a negative base with a broken exponent gives NaN. With radius 12 and
  // the default power, a point 6 pixels out has d = 0.5 and alpha 0.5^1.6, about 0.33. The lambda
  // captures by value, so the Shape stays valid after this call returns.
  return [=](float x, float y) {
    const float d = std::hypot(x - cx, y - cy) / radius;
    if (d >= 1) return kNone;
    Rgba p = Mix(kWhite, col, Smooth(0, core, d));
    p.a = std::pow(1 - d, power);
    return p;
  };
}

// A soft ring of radius r and half width hw.
Shape Ring(Rgba col, float cx, float cy, float r, float hw, float alpha = 1) {
  return [=](float x, float y) {
    // d counts how far the point lies from the circle line, in half widths, on either side of it.
    // The painted band is therefore 2 * hw wide and reaches out to r + hw, which has to fit inside
    // the sprite. Alpha falls with the square: halfway to the edge it is still 0.75 of the given
    // alpha.
    const float d = std::abs(std::hypot(x - cx, y - cy) - r) / hw;
    if (d >= 1) return kNone;
    return WithAlpha(Mix(kWhite, col, d * 1.5f), alpha * (1 - d * d));
  };
}

// ---- lasers

std::vector<Entry> LaserEntries() {
  // Each palette colour gives four sprites: line, segment, head and shootpoint. Their suffix is
  // the index into kPalette, the same number main puts in the bent_<n>.png names, so reordering
  // the palette changes the colour behind existing names.
  std::vector<Entry> e;
  for (int ci = 0; ci < int(kPalette.size()); ++ci) {
    const Rgba col = kPalette[std::size_t(ci)].c;
    const std::string c = std::to_string(ci);
    // Line laser: a square whose width is the beam's length; the beam is a
    // narrow glow down the middle, so an aiming laser at small x scale stays a thread.
    e.push_back({"line_" + c, 64, 64,
                 [col](float x, float y) {
                   // The beam is 28 of the 64 pixels wide, which leaves 18 clear pixels on each
                   // side. Nothing here depends on y, so the sprite can be stretched along the
                   // beam without a visible change. Its pivot (0.5, 0) is the middle of the bottom
                   // edge, so the beam grows upward from its origin.
                   const float d = std::abs(x - 32) / 14.0f;
                   if (d >= 1) return kNone;
                   Rgba p = Mix(kWhite, col, Smooth(0.08f, 0.45f, d));
                   p.a = std::pow(1 - d, 1.8f);
                   return p;
                 },
                 0.5f, 0.0f});
    // Segment laser body: runs down from the head (pivot at the top).
    e.push_back({"segment_" + c, 16, 64,
                 [col](float x, float y) {
                   // Unlike the line laser, the body fills the sprite's whole width: 8 pixels on
                   // each side of the middle.
                   const float d = std::abs(x - 8) / 8.0f;
                   if (d >= 1) return kNone;
                   // y = 0 is the end far from the pivot. Alpha rises over its first 12 pixels, so
                   // the tail thins out, while the end at the pivot keeps full strength where it
                   // meets the head.
                   const float tail = Smooth(0, 12, y);
                   Rgba p = Mix(kWhite, col, Smooth(0.15f, 0.6f, d));
                   p.a = std::pow(1 - d, 1.3f) * tail;
                   return p;
                 },
                 0.5f, 1.0f});
    // Centre and radius are both half of 24, so the glow reaches alpha 0 right at the sprite's
    // border and shows no cut edge.
    e.push_back({"head_" + c, 24, 24, RadialGlow(col, 12, 12, 12, 0.35f)});
    // The ring's outer edge is at 13 + 2.5 = 15.5 pixels, inside the glow's radius of 20, so the
    // glow sets the outline.
    e.push_back({"shootpoint_" + c, 40, 40,
                 Layers({RadialGlow(col, 20, 20, 20, 0.3f, 2.0f), Ring(col, 20, 20, 13, 2.5f, 0.6f)})});
  }
  return e;
}

// Bent laser texture: u along the trail (uniform, so width and colour stay
// even), v across it; its height is the beam width.
Shape BentLaser(Rgba col) {
  // The two 8s are half of the 16 pixel height that main passes to WriteTexture, so the height and
  // these numbers have to change together. x is ignored, which makes each column of the texture
  // the same.
  return [col](float x, float y) {
    const float d = std::abs(y - 8) / 8.0f;
    if (d >= 1) return kNone;
    Rgba p = Mix(kWhite, col, Smooth(0.1f, 0.55f, d));
    p.a = std::pow(1 - d, 1.4f);
    return p;
  };
}

// ---- effects

// A four-pointed spark: two crossed thin diamonds.
Shape Spark(Rgba col, float cx, float cy, float len, float thick, float angle = 0) {
  // The point is first turned by -angle into the spark's own axes u and v. There a is the diamond
  // that is long along u and b the same diamond turned by 90 degrees. The smaller of the two is
  // below 1 inside either arm, so min joins them.
  return [=](float x, float y) {
    const float ca = std::cos(angle), sa = std::sin(angle);
    const float u = (x - cx) * ca + (y - cy) * sa, v = -(x - cx) * sa + (y - cy) * ca;
    const float a = std::abs(u) / len + std::abs(v) / thick, b = std::abs(v) / len + std::abs(u) / thick;
    const float d = std::min(a, b);
    const float glow = std::max(0.0f, 1 - std::hypot(u, v) / (len * 0.45f));
    // The arms or the round glow at the middle, whichever is stronger, set the alpha. For len 31
    // and thick 3.5, a point 10 pixels along an arm has d = 0.32 and alpha 0.68. A point 5 pixels
    // out on the diagonal lies outside both arms (d = 1.12), and the glow alone gives it about
    // 0.33.
    const float alpha = std::max(d < 1 ? (1 - d) : 0.0f, glow * glow * 0.8f);
    if (alpha <= 0) return kNone;
    return WithAlpha(Mix(kWhite, col, std::min(1.0f, d * 1.2f)), alpha);
  };
}

// Builds the entries of the effects sheet. The templates written further down find these sprites
// by name through kFxSheet, as plain strings, so a renamed entry has to be renamed there as well.
std::vector<Entry> EffectEntries(Typesetter& type) {
  std::vector<Entry> e;
  // A plain white block that templates scale and tint: the backdrop of the star field and the
  // cells at its end both use it.
  e.push_back({"white", 8, 8, [](float, float) { return kWhite; }});
  // Player-shot hit sparks: four frames each in the four characters' colours.
  const std::array<NamedColour, 4> sparkColours = {
      {{"red", Hex(0xff5a6e)}, {"blue", Hex(0x5aa8ff)}, {"green", Hex(0x6ef08c)}, {"purple", Hex(0xc27bff)}}};
  // The names come out as hit_<colour>_<frame>. WriteEffectTemplates rebuilds them from its own
  // list of the four colours and the frame numbers 0 to 3, so both lists have to agree.
  for (const auto& [cname, col] : sparkColours) {
    for (int f = 0; f < 4; ++f) {
      // t runs 0, 1/3, 2/3, 1 over the four frames.
      const float t = float(f) / 3.0f;
      // From the first frame to the last the spark's arms grow from 7 to 15 pixels while the whole
      // picture fades from 1 to 0.3. The ring opens from radius 4 to 13, and with its half width
      // of 2 that also ends at 15, just inside the 16 pixels from the centre to the border. By the
      // last frame the ring's own alpha has reached 0.
      const float len = 7 + 8 * t, fade = 1 - 0.7f * t;
      e.push_back({std::string("hit_") + cname + "_" + std::to_string(f), 32, 32,
                   Faded(Layers({RadialGlow(col, 16, 16, 9 - 3 * t, 0.5f, 1.5f),
                                 Spark(col, 16, 16, len, 3.0f - t, 0.35f + t * 0.4f),
                                 Ring(col, 16, 16, 4 + 9 * t, 2.0f, 0.8f * (1 - t))}),
                         fade)});
    }
  }
  // Death burst: six expanding white ring frames, plus particles.
  for (int f = 0; f < 6; ++f) {
    // t goes from 0 to 1 in steps of 0.2. The ring's outer edge moves from 12 + 5 = 17 to 44 + 2 =
    // 46 pixels, inside the 48 available, while it gets thinner and its alpha drops from 1 to 0.2.
    // Larger steps would cut the last frames off at the border.
    const float t = float(f) / 5.0f;
    e.push_back({"burst_ring_" + std::to_string(f), 96, 96,
                 Layers({RadialGlow(kWhite, 48, 48, 10 + 30 * t, 0.5f, 2.0f),
                         Ring(Hex(0xdde8ff), 48, 48, 12 + 32 * t, 5 - 3 * t, 1 - 0.8f * t)})});
  }
  e.push_back({"burst_particle", 16, 16, RadialGlow(kWhite, 8, 8, 8, 0.4f, 1.5f)});
  e.push_back({"burst_flare", 64, 64, Spark(kWhite, 32, 32, 31, 3.5f)});
  e.push_back({"burst_shard", 8, 16, [](float x, float y) {
                 // A diamond with half axes of 3.8 and 7.8 pixels in an 8 by 16 sprite, so its
                 // points stop just short of the border.
                 const float d = std::abs(x - 4) / 3.8f + std::abs(y - 8) / 7.8f;
                 return d < 1 ? WithAlpha(kWhite, 1 - d * d) : kNone;
               }});
  e.push_back({"sparkle", 32, 32, Spark(kWhite, 16, 16, 15.5f, 2.0f)});
  // The colour-inverting circle is drawn scaled; a disc with a soft rim.
  e.push_back({"inverse_circle", 128, 128, [](float x, float y) {
                 // The disc is solid up to 60.5 pixels from the centre and fades out over the next
                 // 3. The 63.5 leaves half a pixel free, so the circle's edge does not touch the
                 // border.
                 const float d = std::hypot(x - 64, y - 64);
                 if (d > 63.5f) return kNone;
                 return WithAlpha(kWhite, std::min(1.0f, (63.5f - d) / 3.0f));
               }});
  // Item collection line: a dashed glow across the field and its caption.
  e.push_back({"item_line", 384, 8, [](float x, float y) {
                 const float d = std::abs(y - 4) / 4.0f;
                 // Each dash takes 16 pixels, 10 bright and 6 at a quarter of the strength. 384 is
                 // 24 whole dashes, so the line does not end in a partial one.
                 const float dash = std::fmod(x, 16.0f) < 10.0f ? 1.0f : 0.25f;
                 return WithAlpha(Mix(kWhite, Hex(0x9fd8ff), d), (1 - d) * dash);
               }});
  // Star-gauge buff field around the plane, one per star colour.
  const std::array<NamedColour, 3> stars = {
      {{"red", Hex(0xff4a5a)}, {"green", Hex(0x4aff7a)}, {"blue", Hex(0x4a8aff)}}};
  for (const auto& [sname, col] : stars) {
    // The outline does not depend on the colour, but each lambda takes its own copy, since the
    // entries outlive this loop.
    auto star = StarPolygon(96, 96, 92, 40, 5);
    e.push_back({std::string("starfield_") + sname, 192, 192, [col, star](float x, float y) {
                   const float r = std::hypot(x - 96, y - 96);
                   // SdPolygon is positive inside the outline and negative outside it, as the
                   // alpha ramps of the item shapes also rely on. Here its size alone is used, so
                   // the star is drawn as a line that reaches 3 pixels to either side.
                   const float sd = SdPolygon(star, x, y);
                   Rgba fill = kNone;
                   // Three layers go on from back to front: a faint disc that fades out towards
                   // radius 95, then the star's line, then a thin ring at radius 88. Over takes
                   // the new layer first and what is already drawn second.
                   if (r < 95) fill = WithAlpha(col, 0.18f * Smooth(95, 60, r));
                   if (std::abs(sd) < 3)
                     fill = Over(WithAlpha(Mix(kWhite, col, std::abs(sd) / 3), 0.85f * (1 - std::abs(sd) / 3)), fill);
                   const float ring = std::abs(r - 88) / 3;
                   if (ring < 1) fill = Over(WithAlpha(col, 0.7f * (1 - ring)), fill);
                   return fill;
                 }});
  }
  e.push_back({"star_destroy", 64, 64, Ring(kWhite, 32, 32, 28, 3.5f)});
  e.push_back({"star_particle", 24, 24, [](float x, float y) {
                 // The outline has fixed numbers, so it is built once on the first call and shared
                 // by later ones. It is static and not captured, because no loop value goes into
                 // it.
                 static const auto star = StarPolygon(12, 12, 11.5f, 4.8f, 5);
                 const float sd = SdPolygon(star, x, y);
                 if (sd <= -1) return kNone;
                 // Alpha climbs from 0 to 1 over the single pixel just outside the outline, which
                 // smooths the edge. The colour goes from pale yellow at the outline to white 3
                 // pixels inside.
                 return WithAlpha(Mix(Hex(0xfff3b0), kWhite, sd / 3), std::min(1.0f, sd + 1));
               }});
  e.push_back({"trail_particle", 16, 16, RadialGlow(kWhite, 8, 8, 8, 0.6f, 2.2f)});
  // Back fire behind a boss: flame tongues and embers.
  e.push_back({"backfire_flame", 32, 48, [](float x, float y) {
                 // Half the width of the tongue at height y. It is 2 at the bottom, widest at y =
                 // 52 / 3, about 17, with roughly 7.2, and 3 at the top. Dividing by 52 and not 48
                 // keeps the factor positive up to the sprite's top, and the + 2 keeps w away from
                 // 0, since the next step divides by it.
                 const float w = 13 * std::sqrt(std::max(0.0f, y / 48.0f)) * (1 - y / 52.0f) + 2;
                 const float d = std::abs(x - 16) / w;
                 const float top = Smooth(48, 30, y), bottom = Smooth(0, 10, y);
                 if (d >= 1) return kNone;
                 // The term (48 - y) / 90 adds about 0.53 at the bottom and nothing at the top.
                 // Orange therefore sets in closer to the axis low in the tongue, and the core
                 // stays white for longer near the tip.
                 Rgba p = Mix(kWhite, Hex(0xff9a3a), Smooth(0.1f, 0.8f, d + (48 - y) / 90));
                 p.a = (1 - d) * top * bottom;
                 return p;
               }});
  e.push_back({"backfire_ember", 12, 12, RadialGlow(Hex(0xffb060), 6, 6, 6, 0.4f, 1.2f)});
  // Boss entry: a bright ring, a light pillar and an orb.
  e.push_back({"boss_entry_ring", 256, 256,
               Layers({Ring(Hex(0xb8d0ff), 128, 128, 118, 8), Ring(kWhite, 128, 128, 100, 2.5f, 0.8f)})});
  e.push_back({"boss_entry_ray", 32, 256, [](float x, float y) {
                 const float d = std::abs(x - 16) / 16;
                 // Both ends fade to nothing, over 60 pixels at the bottom and 76 at the top, so
                 // the pillar has no hard ends.
                 const float ends = Smooth(0, 60, y) * Smooth(256, 180, y);
                 if (d >= 1) return kNone;
                 return WithAlpha(Mix(kWhite, Hex(0xa8c4ff), d), std::pow(1 - d, 2.0f) * ends);
               }});
  e.push_back({"boss_entry_orb", 64, 64, RadialGlow(Hex(0xa8c4ff), 32, 32, 32, 0.35f, 1.8f)});
  // The plane's focus circle: a ring with eight ticks, turned by its template.
  e.push_back({"focus_ring", 96, 96,
               [](float x, float y) {
                 // Three parts share one alpha: the main line at radius 40, a weaker thin one at
                 // 34 and the ticks. Taking the maximum keeps places where they meet from getting
                 // brighter than the stronger part.
                 const float dx = x - 48, dy = y - 48, r = std::hypot(dx, dy);
                 float a = std::max(0.0f, 1 - std::abs(r - 40) / 1.6f) * 0.9f;
                 a = std::max(a, std::max(0.0f, 1 - std::abs(r - 34) / 0.9f) * 0.5f);
                 // The angle in eighths of a turn, so it is a whole number at each multiple of 45
                 // degrees. The distance to the nearest whole number then picks out the ticks:
                 // 0.08 of 45 degrees is 3.6 degrees to each side. They start at the main line and
                 // end at radius 47, inside the sprite's 48.
                 const float ang = std::atan2(dy, dx) / (2 * kPi) * 8;
                 if (r > 40 && r < 47 && std::abs(ang - std::round(ang)) < 0.08f) a = std::max(a, 0.9f);
                 if (a <= 0) return kNone;
                 return WithAlpha(Mix(kWhite, Hex(0xa8d8ff), r / 48), a);
               },
               0.5f, 0.5f, 0, 0, 4, 2.5f});
  return e;
}

// Words shown on the field.
// A stage's title and subtitle, from the "stageTitle" of its
// stages/<stage>/content/titles.json: the words and the title effect
// eff_stage_title_<tag> the stage data names.
struct StageTitle {
  // The tag becomes part of the sprite names stage_title_<tag> and stage_subtitle_<tag> and of the
  // template's file name.
  std::string tag, title, subtitle;
};

// Called twice in a run: WordEntries draws the words from the result, and WriteStageAndBossVisuals
// writes the templates that show them. As both read the same files, each template finds its
// sprites. A file that is skipped here is missing from both.
std::vector<StageTitle> StageTitles() {
  std::vector<StageTitle> titles;
  for (const fs::path& file : StageFiles("titles.json")) {
    std::ifstream in(file);
    // With the last argument false, parse reports bad input through is_discarded and does not
    // throw. An empty stream, as from a file that could not be opened, ends the same way: a
    // message is printed and the next file follows.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
      std::fprintf(stderr, "tool_fx_art: %s is not JSON\n", file.string().c_str());
      continue;
    }
    // A titles.json without this key is no error; that stage just gets no title sprites and no
    // title template.
    if (!j.contains("stageTitle")) continue;
    const auto& t = j["stageTitle"];
    // The file lies in stages/<stage>/content, so going up twice gives the stage's folder, from
    // which the tag is made. A missing title or subtitle becomes an empty text. A value that is
    // present has to be a string, as value() throws on a mismatched type.
    titles.push_back({StageTag(file.parent_path().parent_path()), t.value("title", ""), t.value("subtitle", "")});
  }
  return titles;
}

// Builds the words sheet. Each text is rendered to a TextMask held by a shared_ptr, because the
// Shape made from it is run later, when the sheet is drawn, and by then the local m is gone.
std::vector<Entry> WordEntries(Typesetter& type) {
  std::vector<Entry> e;
  {
    // 16 units are rendered as 48 pixels. Setting pixelsPerUnit to kFine below brings the sprite
    // back to its size in units, so the finer drawing changes the sharpness and not the size on
    // the field.
    auto m = std::make_shared<TextMask>(
        type.Render("ITEM GET BORDER LINE", 16 * kFine, 0.4f * kFine, 2.0f * kFine, 1.5f * kFine));
    Entry t{"item_line_text", m->w, m->h, TextShape(m, float(m->w) / 2, float(m->h) / 2, kWhite, Hex(0x1a4a7a, 0.85f))};
    t.pixelsPerUnit = kFine;
    e.push_back(std::move(t));
  }
  // Tips shown over the field, and the stage title.
  // Words on the field are set at three pixels per unit, so they stay sharp
  // on the canvas; sizes below are in units.
  auto label = [&](const std::string& name, const std::string& text, int px, Rgba low, Rgba high, Rgba edge,
                   float outline, float bold) {
    // Size, boldness and outline are multiplied by the same factor, so the proportions of the
    // letters do not depend on kFine. A label of 30 units is rendered at 90 pixels. The sprite
    // takes its width and height from the mask and so fits the text.
    auto m = std::make_shared<TextMask>(type.Render(text, px * kFine, bold * kFine, outline * kFine, 1.5f * kFine));
    Entry t{name, m->w, m->h,
            TextShape(
                m, float(m->w) / 2, float(m->h) / 2, [=](float v) { return Mix(low, high, v); }, edge)};
    t.pixelsPerUnit = kFine;
    e.push_back(std::move(t));
  };
  const Rgba deep = Hex(0x0a0a18, 0.92f);
  label("tip_extend", "Extend!", 30, Hex(0xff7ab8), Hex(0xffe8f4), deep, 3, 1.0f);
  label("tip_spell_extend", "Bomb Extend!", 30, Hex(0x4fd07a), Hex(0xe8fff0), deep, 3, 1.0f);
  label("tip_spellcard_bonus", "Get Spell Card Bonus!", 28, Hex(0xd8a040), Hex(0xfff4d0), deep, 3, 1.0f);
  for (const StageTitle& t : StageTitles()) {
    // The names have to match those WriteStageAndBossVisuals builds from the same tag.
    label("stage_title_" + t.tag, t.title, 56, Hex(0xa8b4d8), kWhite, deep, 4, 1.4f);
    // A long subtitle is set smaller, so it stays well inside the field's width.
    int px = 24;
    while (px > 12 && type.Render(t.subtitle, px * kFine, 0.3f * kFine, 2.5f * kFine, 1.5f * kFine).w > 1000) --px;
    // The loop above measures with the same boldness 0.3 and outline 2.5 that are passed here, so
    // it tests the width that is really drawn. Its limit of 1000 pixels is 333 units at 3 pixels
    // each, out of the field's 384. The size never goes below 12, so an extremely long subtitle
    // can still come out wider than the limit.
    label("stage_subtitle_" + t.tag, t.subtitle, px, Hex(0xb8c0d8), kWhite, deep, 2.5f, 0.3f);
  }
  return e;
}

// The boss's magic circle: rings, a hexagram and a band of runes made from
// letters of the bundled font bent round the circle.
Shape MagicCircle(std::shared_ptr<const TextMask> band, float size) {
  // Half the size serves as the centre and as the unit of length: the radii below are fractions of
  // c, with 1 at the middle of each border. For a size of 384, the outer ring at 0.97 lies 186
  // pixels from the centre.
  const float c = size / 2;
  // Two triangles pointing opposite ways make the hexagram. Their corners at 0.62 stay inside the
  // ring at 0.66. The sides of such a triangle pass the centre at half that distance, 0.31, and so
  // just clear the inner ring at 0.30.
  auto hex1 = RegularPolygon(c, c, c * 0.62f, 3, kPi / 2);
  auto hex2 = RegularPolygon(c, c, c * 0.62f, 3, -kPi / 2);
  return [=](float x, float y) {
    const float dx = x - c, dy = y - c, r = std::hypot(dx, dy) / c;
    // LineAt takes a value, the place of the line and its width. The distance to a triangle is
    // divided by c to bring it to the same scale as the radii, and the line lies where it is 0.
    float a = std::max({LineAt(r, 0.97f, 0.012f), LineAt(r, 0.90f, 0.008f), LineAt(r, 0.66f, 0.010f),
                        LineAt(r, 0.30f, 0.008f), 0.9f * LineAt(SdPolygon(hex1, x, y) / c, 0, 0.008f),
                        0.9f * LineAt(SdPolygon(hex2, x, y) / c, 0, 0.008f)});
    // Runes: the band's text wrapped round between radii 0.70 and 0.87.
    if (r > 0.70f && r < 0.87f) {
      const float ang = std::atan2(dy, dx);
      // u starts at 0 on the left, where the angle is pi, passes 0.25 at the top and 0.5 on the
      // right, so the text begins at the left and runs over the top.
      const float u = (kPi - ang) / (2 * kPi);  // clockwise reading
      // v is 0 at the outer radius, which puts the tops of the letters outward. The 0.17 is the
      // band's width, 0.87 - 0.70, and has to follow if either radius changes.
      const float v = (0.87f - r) / 0.17f;
      const int col = int(u * float(band->w)), row = int(v * float(band->h));
      // Where the angle is exactly -pi, u is 1 and col equals the mask's width. The remainder
      // brings it back to the first column and so closes the circle.
      a = std::max(a, band->Fill(col % band->w, row));
    }
    // Small ticks between the outer rings.
    if (r > 0.90f && r < 0.97f) {
      // 48 ticks, one at each 7.5 degrees, found in the same way as the eight on the focus ring.
      // Each reaches 0.45 degrees to either side.
      const float ang = std::atan2(dy, dx) / (2 * kPi) * 48;
      if (std::abs(ang - std::round(ang)) < 0.06f) a = std::max(a, 0.8f);
    }
    if (a <= 0) return kNone;
    return WithAlpha(kWhite, a);
  };
}

// The spell card circle: a wide band with its words round it and two rings.
Shape SpellCardCircle(std::shared_ptr<const TextMask> band, float size) {
  // Works like MagicCircle, with c as centre and unit of length and the text wrapped clockwise
  // from the left.
  const float c = size / 2;
  return [=](float x, float y) {
    const float dx = x - c, dy = y - c, r = std::hypot(dx, dy) / c;
    float a = std::max(LineAt(r, 0.985f, 0.01f), LineAt(r, 0.80f, 0.008f));
    if (r > 0.82f && r < 0.965f) {
      const float ang = std::atan2(dy, dx);
      const float u = (kPi - ang) / (2 * kPi);
      // 0.145 is the distance between the band's radii, 0.965 - 0.82, so the mask's full height is
      // spread over it.
      const float v = (0.965f - r) / 0.145f;
      const int col = int(u * float(band->w)), row = int(v * float(band->h));
      a = std::max(a, band->Fill(col % band->w, row));
      // A floor under the whole band: the gaps between the letters keep an alpha of 0.35, and the
      // words stand out against them at full strength.
      a = std::max(a, 0.35f);
    }
    if (a <= 0) return kNone;
    return WithAlpha(kWhite, a);
  };
}

std::vector<Entry> CircleEntries(Typesetter& type) {
  std::vector<Entry> e;
  // The text ends with a separator on purpose. The band closes on itself, so the last word meets
  // the first, and without it those two would run together. The words of the spell card circle end
  // in the same way.
  auto runes = std::make_shared<TextMask>(type.Render("QVORNA·SELTH·VIRAM·OKTAE·LUMEN·DRASK·", 60, 0.9f, 0, 9));
  // The size is given both to the entry and to the shape, and the numbers have to be equal. A
  // smaller entry would cut the rings, and a larger one would leave them off centre.
  e.push_back({"magic_circle", 384, 384, MagicCircle(runes, 384), 0.5f, 0.5f, 0, 0, 4, 3});
  auto words = std::make_shared<TextMask>(type.Render("SPELL CARD ATTACK · SPELL CARD ATTACK · ", 56, 1.0f, 0, 8));
  e.push_back({"sc_circle", 504, 504, SpellCardCircle(words, 504), 0.5f, 0.5f, 0, 0, 2, 2});
  return e;
}

// ---- items

// Items and coin and gem bullets are drawn at kFine pixels per unit: each
// shape works in units (x, y arrive in pixels and are divided by kFine) and
// keeps its anti-aliased edge one pixel wide.
// The item frame: a rounded square with a white rim and a letter in it.
Shape ItemShape(Rgba body, std::shared_ptr<const TextMask> letter, float size) {
  // size is in units, while the letter's mask is already in pixels. The frame is therefore worked
  // out from x and y, and the letter from px and py.
  const float c = size / 2;
  return [=](float px, float py) {
    const float x = px / kFine, y = py / kFine;
    const float sd = SdRoundRect(x, y, c, c, c - 0.5f, c - 0.5f, size * 0.22f);
    // sd is positive inside the frame. Multiplied by kFine it counts pixels, and alpha climbs from
    // 0 at half a pixel outside to 1 at half a pixel inside. Points farther out are left early.
    if (sd * kFine <= -0.5f) return kNone;
    // The rim is 1.6 units wide, close to 5 pixels. Inside it the body is lighter at the top: the
    // share of plain colour starts at 0.3 there and grows downward.
    Rgba p = sd < 1.6f ? kWhite : Mix(Mix(body, kWhite, 0.25f), body, (c * 2 - y) / size + 0.3f);
    p.a = std::min(1.0f, sd * kFine + 0.5f);
    // Puts the middle of the mask on the middle of the frame: for a 16 unit item that is pixel 24.
    // Rows count down from the top while py grows upward, hence the reversed difference. floor is
    // needed because a plain cast rounds towards 0, and points just left of or above the mask
    // would then repeat its first column or row.
    const int col = int(std::floor(px - (c * kFine - float(letter->w) / 2))),
              row = int(std::floor((c * kFine + float(letter->h) / 2) - py));
    const float f = letter->Fill(col, row), ed = letter->Edge(col, row);
    // The dark edge goes on before the white letter, so where the two overlap the letter stays on
    // top.
    if (ed > 0) p = Over(WithAlpha(Mix(body, Rgba{0, 0, 0, 1}, 0.5f), ed), p);
    if (f > 0) p = Over(WithAlpha(kWhite, f), p);
    return p;
  };
}

Shape StarShard(Rgba col) {
  // The star stands at (10, 10) with points 9.5 long, so it needs the 20 by 20 units that
  // ItemEntries gives it.
  auto star = StarPolygon(10, 10, 9.5f, 4.2f, 5);
  return [col, star](float px, float py) {
    const float sd = SdPolygon(star, px / kFine, py / kFine);
    if (sd * kFine <= -0.5f) return kNone;
    // A pale rim 1.3 units wide, then the colour turning to white inward. The centre lies 4.2
    // units from the nearest inner corner, and (4.2 - 1.3) * 0.35 is just over 1, so only the very
    // middle gets fully white.
    Rgba p = sd < 1.3f ? Mix(kWhite, col, 0.3f) : Mix(col, kWhite, std::min(1.0f, (sd - 1.3f) * 0.35f));
    p.a = std::min(1.0f, sd * kFine + 0.5f);
    return p;
  };
}

Shape Coin(Rgba face, Rgba rim) {
  return [=](float px, float py) {
    const float x = px / kFine, y = py / kFine;
    // Centre and radius are fixed for a sprite of 20 by 20 units; they do not follow the size
    // given to add.
    const float d = std::hypot(x - 10, y - 10);
    if (d > 9.6f) return kNone;
    // The face is lighter towards the upper left: at x = 4, y = 16 the share of white is 12 / 30 +
    // 0.15 = 0.55. To the lower right the sum turns negative, and max holds it at 0, the plain
    // face colour.
    Rgba p = d > 8.2f ? rim : Mix(face, kWhite, std::max(0.0f, (y - x) / 30 + 0.15f));
    // A square hole, as old coins had.
    if (std::abs(x - 10) < 2.2f && std::abs(y - 10) < 2.2f) return kNone;
    // A second border, 1.2 units wide, round the hole. The hole has already returned by this
    // point, so this square colours just the strip around it.
    if (std::abs(x - 10) < 3.4f && std::abs(y - 10) < 3.4f) p = rim;
    // Alpha reaches 1 a third of a unit inside the edge, which is one pixel at kFine.
    p.a = std::min(1.0f, (9.6f - d) * kFine);
    return p;
  };
}

Shape Gem(Rgba col) {
  // A cut stone seen from above: a long hexagon with facets.
  std::vector<std::array<float, 2>> outline = {{7, 19.5f}, {13.5f, 14}, {13.5f, 6}, {7, 0.5f}, {0.5f, 6}, {0.5f, 14}};
  // The hexagon fills a sprite of 14 by 20 units with half a unit to spare on each side, and (7,
  // 10) is the middle where the facets meet.
  return [col, outline](float px, float py) {
    const float x = px / kFine, y = py / kFine;
    const float sd = SdPolygon(outline, x, y);
    if (sd * kFine <= -0.5f) return kNone;
    float shade = 0.55f;
    // Four quarters with fixed brightness, as if lit from the upper left: 0.95 there, 0.75 upper
    // right, 0.6 lower left and 0.4 lower right.
    if (x < 7 && y > 10)
      shade = 0.95f;
    else if (x >= 7 && y > 10)
      shade = 0.75f;
    else if (x < 7)
      shade = 0.6f;
    else
      shade = 0.4f;
    // The flat top of the stone, 5 by 10 units, is brighter than the quarter beneath it. The lower
    // right goes from 0.4 to 0.65, and both upper quarters are capped at 1.
    if (std::abs(x - 7) < 2.5f && std::abs(y - 10) < 5) shade = std::min(1.0f, shade + 0.25f);
    // shade blends between the colour half mixed with black and the colour half mixed with white,
    // so even the darkest facet keeps its hue.
    Rgba p = Mix(Mix(col, Rgba{0, 0, 0, 1}, 0.5f), Mix(col, kWhite, 0.5f), shade);
    if (sd < 1.0f) p = Mix(p, kWhite, 0.6f);
    p.a = std::min(1.0f, sd * kFine + 0.5f);
    return p;
  };
}

std::vector<Entry> ItemEntries(Typesetter& type) {
  std::vector<Entry> e;
  // px is in units here and is multiplied by kFine before rendering, because ItemShape reads the
  // mask pixel by pixel.
  auto letter = [&](const char* s, int px) {
    return std::make_shared<TextMask>(type.Render(s, int(float(px) * kFine), 0.8f * kFine, 1.4f * kFine));
  };
  // Sizes in units; the sprites are kFine times larger in pixels.
  auto add = [&](const char* name, int w, int h, Shape shape) {
    // 16 units become a sprite of 48 pixels. The shape divides by kFine again, and pixelsPerUnit
    // tells the sheet the same factor, so the three have to stay together.
    Entry t{name, int(float(w) * kFine), int(float(h) * kFine), std::move(shape)};
    t.pixelsPerUnit = kFine;
    e.push_back(std::move(t));
  };
  // The size appears twice, for the sprite and for ItemShape, which takes its centre from it. Both
  // have to be the same number, and the size in WriteItemTemplates should follow, as colliders are
  // derived from that one.
  add("item_score", 16, 16, ItemShape(Hex(0x3a6cf0), letter("点", 11), 16));
  add("item_power", 16, 16, ItemShape(Hex(0xe8343c), letter("P", 12), 16));
  add("item_power_big", 24, 24, ItemShape(Hex(0xe8343c), letter("P", 18), 24));
  add("item_spell", 16, 16, ItemShape(Hex(0x2fb44a), letter("B", 12), 16));
  add("item_life", 16, 16, ItemShape(Hex(0xd84ad0), letter("1", 12), 16));
  add("item_score_green", 12, 12, ItemShape(Hex(0x3fd060), letter("·", 10), 12));
  add("item_bullet_score", 10, 10, [](float px, float py) {
    // The sum of the two distances is constant along a diamond, here with points 4.8 units from
    // the middle of a 10 unit sprite.
    const float d = std::abs(px / kFine - 5) + std::abs(py / kFine - 5);
    if (d > 4.8f) return kNone;
    return WithAlpha(Mix(kWhite, Hex(0x8ff0a0), d / 4.8f), std::min(1.0f, (4.8f - d) * 1.5f * kFine));
  });
  add("item_star_red", 20, 20, StarShard(Hex(0xff4050)));
  add("item_star_green", 20, 20, StarShard(Hex(0x40e870)));
  add("item_star_blue", 20, 20, StarShard(Hex(0x4a7cff)));
  // Coin and gem bullets: three of each, picked by the bullet's colour.
  add("coin_0", 20, 20, Coin(Hex(0xf2c438), Hex(0xa8741a)));
  add("coin_1", 20, 20, Coin(Hex(0xdfe4ec), Hex(0x8a93a3)));
  add("coin_2", 20, 20, Coin(Hex(0xe06a3c), Hex(0x8a3418)));
  add("gem_0", 14, 20, Gem(Hex(0x38d870)));
  add("gem_1", 14, 20, Gem(Hex(0xf03a4a)));
  add("gem_2", 14, 20, Gem(Hex(0x3a6cff)));
  return e;
}

// The item templates and their asset set: the sprite, a touch circle a
// little larger than the picture (pickups are forgiving), a box for the
// off-screen test. Special items draw above the others.
bool WriteItemTemplates(const fs::path& assets) {
  // One row for each item template. type is the number the drop list stores as itemType, sprite
  // names an entry of the items sheet and size is that sprite's side in units.
  struct Kind {
    int type;
    const char* component;
    const char* sprite;
    float size;
    bool special;
  };
  const Kind kinds[] = {
      {0, "ItemObject_ScorePoint", "item_score", 16, false},
      {1, "ItemObject_PowerPoint", "item_power", 16, false},
      {2, "ItemObject_Spell", "item_spell", 16, true},
      {3, "ItemObject_Life", "item_life", 16, true},
      {10, "ItemObject_StarShard", "item_star_blue", 20, true},
      {11, "ItemObject_ScorePoint_Green", "item_score_green", 12, false},
      {50, "ItemObject_BulletScore", "item_bullet_score", 10, false},
  };
  const char* sheet = "Sprites/Items/items";
  OJson list = OJson::array();
  bool ok = true;
  for (const Kind& k : kinds) {
    // Cuts the colour off the star's name: item_star_blue gives item_star, since one template
    // serves all three colours. For the other names rfind finds nothing and returns npos, and
    // substr then keeps the whole text.
    const std::string name = std::string(k.sprite).substr(0, std::string(k.sprite).rfind("_blue"));
    const std::string path = "Prefabs/Items/" + name;
    OJson item = {{"type", k.component}};
    // The star item alone carries a list of sprites, in the order red, green, blue. Its renderer
    // starts with the blue one from the table.
    if (k.type == 10) {
      OJson sprites = OJson::array();
      for (const char* c : {"red", "green", "blue"})
        sprites.push_back({{"sheet", sheet}, {"sprite", std::string("item_star_") + c}});
      item["fields"] = {{"sprites", sprites}};
    }
    OJson components = OJson::array();
    components.push_back(
        {{"type", "SpriteRenderer"},
         {"fields",
          {{"sheet", sheet}, {"sprite", k.sprite}, {"sortingLayer", k.special ? "item_highlight" : "item_normal"}}}});
    // The radius is 0.75 of the full side: an item 16 units wide has a circle of radius 12, where
    // half its picture is 8. The bounding box below keeps the picture's real size.
    components.push_back({{"type", "STGCollider"}, {"fields", {{"type", 0}, {"circle_radius", k.size * 0.75}}}});
    components.push_back(
        {{"type", "STGBoundingBox"}, {"fields", {{"type", 1}, {"width", k.size}, {"height", k.size}}}});
    components.push_back(item);
    // A failed write clears ok but does not stop the loop, so the remaining templates are still
    // written and the caller learns of the failure at the end.
    ok &= WriteJson(assets / (path + ".json"),
                    {{"$type", "ObjectTemplate"}, {"root", {{"name", name}, {"components", components}}}});
    // The path is stored without .json; the extension is added just for the write above.
    list.push_back({{"itemType", k.type}, {"template", path}});
  }
  ok &= WriteJson(assets / "AssetSet/drop_item_asset_set(qvn).json",
                  {{"$type", "DropItemTemplateSet"}, {"templateList", list}});
  return ok;
}

}  // namespace

// ---- effect templates: the kinds' authored values over the sheets above ----

using OJson = nlohmann::ordered_json;
// This has to name the sheet that main writes as effects into Sprites/Effects. The same holds for
// the words sheet below.
constexpr const char* kFxSheet = "Sprites/Effects/effects";
constexpr const char* kWordSheet = "Sprites/Effects/words";

// Writes under a temporary name and renames at the end, so the final name never shows a half
// written file. A failure to create the folder is not looked at here, because opening the stream
// then fails and the test of f returns false.
bool WriteTemplate(const fs::path& file, const OJson& root) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path tmp = fs::path(file.string() + ".tmp");
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << OJson{{"$type", "ObjectTemplate"}, {"root", root}}.dump(2) << "\n";
    if (!f) return false;
  }
  // The braces above have closed the stream by now, so the text has left its buffer before the
  // file gets its final name. An existing file of that name is replaced.
  fs::rename(tmp, file, ec);
  return !ec;
}

// An id of 0 means none, and the key is then left out. A renderer that some other component points
// to through Ref needs an id other than 0. A null color is left out as well, and otherwise it is a
// list of red, green, blue and alpha.
OJson Sprite(const char* sheet, const std::string& name, const char* layer, int id = 0, OJson color = nullptr) {
  OJson fields = {{"sheet", sheet}, {"sprite", name}, {"sortingLayer", layer}};
  if (!color.is_null()) fields["color"] = color;
  OJson c = {{"type", "SpriteRenderer"}};
  if (id) c["id"] = id;
  c["fields"] = fields;
  return c;
}

// A component without settings is written as its type alone, with no empty fields object.
OJson Kind(const char* type, OJson fields = OJson::object()) {
  OJson c = {{"type", type}};
  if (!fields.empty()) c["fields"] = fields;
  return c;
}

OJson Info(int frames) { return {{"type", "EffectObjectInfoComponent"}, {"fields", {{"frameDuration", frames}}}}; }

// extra holds the optional keys of a node, such as id, active, position, scale or children. OJson
// keeps the order of insertion, so they stand between the name and the components in the written
// file.
OJson Node(const std::string& name, OJson components, OJson extra = OJson::object()) {
  OJson n = {{"name", name}};
  for (auto& [k, v] : extra.items()) n[k] = v;
  n["components"] = components;
  return n;
}

// A particle system with its renderer; settings over the engine defaults.
OJson Particles(const std::string& sprite, OJson settings, int id = 0) {
  // Returns two components in a fixed order: the system at index 0 and its renderer at index 1.
  // Callers add their own component behind them, and WriteStageAndBossVisuals reaches for index 1
  // to change the layer. The id belongs to the system, not to the renderer.
  OJson ps = {{"type", "ParticleSystem"}};
  if (id) ps["id"] = id;
  ps["fields"] = {{"settings", settings}};
  return OJson::array({ps,
                       {{"type", "ParticleSystemRenderer"},
                        {"fields", {{"sheet", kFxSheet}, {"sprite", sprite}, {"sortingLayer", "effect_highlight"}}}}});
}

// Points at the id of a component or a node in the same template. Here ids are unique within one
// template, and different templates use 1 over and over.
OJson Ref(int id) { return {{"$ref", id}}; }

// Writes the templates one by one and collects the results in ok, so a single failure does not
// hold back the rest. Numbers, names and curves are fixed here; the sprites they name come from
// EffectEntries and WordEntries.
bool WriteEffectTemplates(const fs::path& assets) {
  const fs::path dir = assets / "Effect";
  bool ok = true;
  // Boss entry: a ring and pillar first, the core flash as the boss appears.
  ok &= WriteTemplate(
      dir / "eff_boss_spawn.json",
      Node("eff_boss_spawn",
           OJson::array(
               {Info(120), Kind("BossSpawnEffect",
                                {{"root", Ref(1)}, {"triggerShowObj", Ref(2)}, {"triggerSpawnBossFrame", 60}})}),
           {{"children",
             OJson::array({Node("root",
                                OJson::array({Sprite(kFxSheet, "boss_entry_ring", "effect_highlight", 0,
                                                     {1.0, 0.85, 0.95, 0.8})}),
                                {{"id", 1},
                                 {"active", false},
                                 {"scale", {1.2, 1.2, 1}},
                                 {"children", OJson::array({Node("ray", OJson::array({Sprite(kFxSheet, "boss_entry_ray",
                                                                                             "effect_highlight", 0,
                                                                                             {1, 1, 1, 0.6})}))})}}),
                           Node("trigger",
                                OJson::array({Sprite(kFxSheet, "boss_entry_orb", "effect_highlight"),
                                              Kind("BossSpawnEffectMover", {{"moveSpeed", 0.8},
                                                                            {"speedDir", 90},
                                                                            {"speedDirIncreaseSpeed", 7},
                                                                            {"speedDirIncreaseStartFrame", 64},
                                                                            {"endFrame", 160}})}),
                                {{"id", 2}, {"active", false}, {"position", {0, -36, 0}}, {"scale", {2, 2, 1}}})})}}));
  // Player death: three rings of inverting circles.
  OJson around = OJson::array();
  // The nodes and the references to them are built side by side: aroundNodes becomes the children,
  // and around becomes the list handed to the effect.
  OJson aroundNodes = OJson::array();
  for (int i = 0; i < 4; ++i) {
    // The angles are 45, 135, 225 and 315 degrees. 48 * cos(45) is 33.9, rounded to 34, so the
    // four circles sit at (34, 34), (-34, 34), (-34, -34) and (34, -34).
    const float a = 0.785398f + 1.570796f * float(i);
    aroundNodes.push_back(Node("around_" + std::to_string(i),
                               OJson::array({Sprite(kFxSheet, "inverse_circle", "effect_highlight", 10 + i)}),
                               {{"position", {std::round(std::cos(a) * 48.0f), std::round(std::sin(a) * 48.0f), 0}}}));
    // Refers to the id given to the renderer just above. The four use 10 to 13, which leaves 20
    // and 21 free for the start and end circles.
    around.push_back(Ref(10 + i));
  }
  aroundNodes.push_back(Node("start", OJson::array({Sprite(kFxSheet, "inverse_circle", "effect_highlight", 20)})));
  aroundNodes.push_back(Node("end", OJson::array({Sprite(kFxSheet, "inverse_circle", "effect_highlight", 21)})));
  ok &= WriteTemplate(dir / "eff_ColorInverseCircle.json",
                      Node("eff_ColorInverseCircle",
                           OJson::array({Kind("ColorInverseCircleEffect", {{"circle_start", Ref(20)},
                                                                           {"circles_around", around},
                                                                           {"circle_end", Ref(21)},
                                                                           {"lifeTime", 90},
                                                                           {"scaleSpeed", 1},
                                                                           {"aroundStartTime", 12},
                                                                           {"endStartTime", 30},
                                                                           {"maxScale", 8.0}})}),
                           {{"children", aroundNodes}}));
  // Tips: in quickly, hold, fade.
  const OJson tipCurve = OJson::array({{0, 0}, {0.1, 1}, {0.75, 1}, {1, 0}});
  // Pairs of a template name, which is also its file name, and a sprite from the words sheet.
  const std::pair<const char*, const char*> tips[] = {{"eff_ExtendTips", "tip_extend"},
                                                      {"eff_SpellExtendTips", "tip_spell_extend"},
                                                      {"eff_SpellCardBonusTips", "tip_spellcard_bonus"}};
  for (const auto& [name, sprite] : tips) {
    // The comparison goes through std::string, because == on two char pointers would compare
    // addresses and not the text.
    const char* kind = std::string(name) == "eff_SpellCardBonusTips" ? "SpellCardBonusTipsEffect" : "ExtendTipsEffect";
    // The curve's times run from 0 to 1 over a lifeTime of 120: a tenth is 12 to fade in, and the
    // fade out starts at 90.
    ok &= WriteTemplate(
        dir / "BonusTips" / (std::string(name) + ".json"),
        Node(name,
             OJson::array({Sprite(kWordSheet, sprite, "effect_fg", 1),
                           Kind(kind, {{"spRenderer", Ref(1)}, {"lifeTime", 120}, {"alphaAnimCurve", tipCurve}})}),
             {{"position", {0, 120, 0}}}));
  }
  // Bonus number: each digit rises 8 units and fades.
  ok &= WriteTemplate(
      dir / "BonusTips" / "eff_ScoreBonusNumber.json",
      Node("eff_ScoreBonusNumber",
           OJson::array(
               {Kind("ScoreBonusNumberEffect", {{"lb_score", Ref(1)},
                                                {"frameDuration", 120},
                                                {"intervalBetweenCharacter", 5},
                                                {"moveDistY", 8.0},
                                                {"moveYCurve", OJson::array({{0, 0}, {0.2, 1}, {1, 1}})},
                                                {"alphaCurve", OJson::array({{0, 0}, {0.1, 1}, {0.8, 1}, {1, 0}})}})}),
           {{"position", {0, 96, 0}},
            {"children",
             OJson::array({Node(
                 "lb_score",
                 OJson::array({{{"type", "Text"}, {"id", 1}, {"fields", {{"fontSize", 18}, {"alignment", 4}}}}}))})}}));
  // The play field's other kinds.
  const fs::path more = assets / "Prefabs" / "Effect";
  // The effect sits on the root and drives two renderers, the line with id 1 and the caption with
  // id 2 in a child 12 units above it. References reach across nodes, so the ids must differ
  // within the whole template.
  ok &= WriteTemplate(
      more / "eff_item_border_line.json",
      Node("eff_item_border_line",
           OJson::array({Sprite(kFxSheet, "item_line", "effect_highlight", 1),
                         Kind("ItemGetBorderLineEffect", {{"spRenderer", Ref(1)}, {"spRenderer2", Ref(2)}})}),
           {{"children",
             OJson::array({Node("caption", OJson::array({Sprite(kWordSheet, "item_line_text", "effect_highlight", 2)}),
                                {{"position", {0, 12, 0}}})})}}));
  // The same four names as sparkColours in EffectEntries, in any order; each one has to exist
  // there with its four frames.
  const char* hitColors[] = {"red", "blue", "green", "purple"};
  for (const char* c : hitColors) {
    const std::string name = std::string("eff_hit_") + c;
    // Declared inside the loop, so each colour starts with an empty list. Outside it, the second
    // template would also hold the frames of the first.
    OJson frames = OJson::array();
    ok &= WriteTemplate(
        more / (name + ".json"),
        Node(name,
             OJson::array({Sprite(kFxSheet, std::string("hit_") + c + "_0", "effect_highlight", 1, {1, 1, 1, 0.8}),
                           {{"type", "SpriteFrameAnimation"},
                            {"fields",
                             {{"animFPS", 30},
                              {"spriteList",
                               [&] {
                                 // The lambda runs on the spot while the template is being built.
                                 // It fills frames by reference and returns a copy as the value of
                                 // spriteList.
                                 for (int f = 0; f < 4; ++f)
                                   frames.push_back({{"sheet", kFxSheet},
                                                     {"sprite", std::string("hit_") + c + "_" + std::to_string(f)}});
                                 return frames;
                               }()}}}},
                           Kind("MyBulletHitEffect", {{"spRenderer", Ref(1)},
                                                      {"frameDuration", 8},
                                                      {"moveSpeed", 1.5},
                                                      {"moveDir", 90},
                                                      {"forwardDirSameToMoveDir", true},
                                                      {"customMoveDirType", 1}})})));
  }
  // Enemy death burst: ring flipbook plus sparks.
  OJson ring = OJson::array();
  // Six frames at the 24 a second set below last a quarter of a second, the same as the shortest
  // life of the sparks that fly with them.
  for (int f = 0; f < 6; ++f) ring.push_back({{"sheet", kFxSheet}, {"sprite", "burst_ring_" + std::to_string(f)}});
  // With a rate of 0 and a single burst at time 0, the 24 particles appear together and none
  // follow. Settings given as two numbers, like the lifetime, are a range from low to high.
  OJson burst = Particles("burst_particle", {{"duration", 0.5},
                                             {"looping", false},
                                             {"playOnAwake", false},
                                             {"startLifetime", {0.25, 0.5}},
                                             {"startSpeed", {60, 160}},
                                             {"startSize", {4, 10}},
                                             {"rateOverTime", 0},
                                             {"bursts", OJson::array({{{"time", 0}, {"count", 24}}})},
                                             {"shapeRadius", 4},
                                             {"sizeOverLifetime", OJson::array({{0, 1}, {1, 0}})}});
  ok &= WriteTemplate(
      more / "eff_enemy_death.json",
      Node("eff_enemy_death", OJson::array({Kind("ParticleEffect")}),
           {{"children",
             OJson::array(
                 {Node("ring", OJson::array({Sprite(kFxSheet, "burst_ring_0", "effect_highlight", 0, {1, 1, 1, 0.7}),
                                             {{"type", "SpriteFrameAnimation"},
                                              {"fields", {{"animFPS", 24}, {"spriteList", ring}}}}})),
                  Node("sparks", burst)})}}));
  // Velda's orb: a ring opening round it and a spray of sparkles as it is
  // cast; when it bursts, a flash, a shock ring as wide as the circle that
  // erases bullets (5 + 14 x 25 units of radius) and shards flung outward.
  const OJson fadeOut = OJson::array({{{"time", 0}, {"color", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}}},
                                      {{"time", 1}, {"color", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 0}}}}});
  const OJson warm = {{"r", 1.0}, {"g", 0.86}, {"b", 0.9}, {"a", 0.9}};
  // Settings for particles that are thrown out once and then fade. With a count of 1, speed 0 and
  // a growth curve it also serves for a single picture that swells in place, which is how the
  // rings and the flash are made.
  auto once = [&](int count, OJson life, OJson speed, OJson size, OJson color, OJson growth, float radius = 0.0f) {
    return OJson{{"duration", 0.8},
                 {"looping", false},
                 {"playOnAwake", false},
                 {"startLifetime", life},
                 {"startSpeed", speed},
                 {"startSize", size},
                 {"startColor", color},
                 {"rateOverTime", 0},
                 {"bursts", OJson::array({{{"time", 0}, {"count", count}}})},
                 {"shapeRadius", radius},
                 {"sizeOverLifetime", growth},
                 {"colorOverLifetime", fadeOut}};
  };
  // The ring is one still particle of size 140 that grows from a tenth, 14, to its full size in
  // 0.4 seconds. The sparkles start within 8 units of the centre, fly outward and shrink to
  // nothing.
  ok &= WriteTemplate(
      more / "eff_orb_start.json",
      Node("eff_orb_start", OJson::array({Kind("ParticleEffect")}),
           {{"children",
             OJson::array(
                 {Node("ring", Particles("burst_ring_2", once(1, 0.4, 0, 140, warm, OJson::array({{0, 0.1}, {1, 1}})))),
                  Node("sparkles", Particles("sparkle", once(28, {0.3, 0.6}, {80, 220}, {6, 14},
                                                             {{"r", 1}, {"g", 0.75}, {"b", 0.85}, {"a", 1}},
                                                             OJson::array({{0, 1}, {1, 0}}), 8.0f)))})}}));
  // The shock's 710 is twice the radius 5 + 14 * 25 = 355. Nothing links it to that radius, so if
  // the bullet erasing circle changes, this number has to be changed by hand. The growth curve
  // takes it from 0.02 * 710, about 14, to the full 710 in 0.45 seconds.
  ok &= WriteTemplate(
      more / "eff_orb_end.json",
      Node(
          "eff_orb_end", OJson::array({Kind("ParticleEffect")}),
          {{"children",
            OJson::array({Node("flash", Particles("burst_flare", once(1, 0.25, 0, 260,
                                                                      {{"r", 1}, {"g", 0.95}, {"b", 0.97}, {"a", 0.55}},
                                                                      OJson::array({{0, 0.4}, {1, 1}})))),
                          Node("shock", Particles("burst_ring_3",
                                                  once(1, 0.45, 0, 710, warm, OJson::array({{0, 0.02}, {1, 1}})))),
                          Node("shards", Particles("burst_shard", once(64, {0.4, 0.8}, {250, 650}, {8, 18},
                                                                       {{"r", 1}, {"g", 0.7}, {"b", 0.8}, {"a", 1}},
                                                                       OJson::array({{0, 1}, {1, 0.2}}), 20.0f)))})}}));
  // Star buff visuals.
  OJson fields = OJson::array();
  // The order red, green, blue is the same as in the star item's sprite list. The renderer below
  // starts with red until another one is set.
  for (const char* c : {"red", "green", "blue"})
    fields.push_back({{"sheet", kFxSheet}, {"sprite", std::string("starfield_") + c}});
  ok &=
      WriteTemplate(more / "eff_player_star_field.json",
                    Node("eff_player_star_field",
                         OJson::array({Sprite(kFxSheet, "starfield_red", "effect_highlight", 1, {1, 1, 1, 0.5}),
                                       Kind("PlayerStarFieldEffect", {{"spRenderer", Ref(1)}, {"sprites", fields}})})));
  // The white sprite is 8 pixels wide, so at one pixel per unit the scale makes it 384 by 448
  // units, which is the field's full width. It lies on a background layer and not on the effects'
  // layer.
  ok &= WriteTemplate(
      more / "eff_player_star_field_bg.json",
      Node("eff_player_star_field_bg",
           OJson::array({Sprite(kFxSheet, "white", "bg2_highlight", 0, {1, 1, 1, 1}), Kind("PlayerStarFieldBgEffect")}),
           {{"scale", {48, 56, 1}}}));
  // With rate 0 and no bursts this system gives off nothing by itself; its particles have to be
  // asked for. The component added below gets the system through Ref(1) for that reason, and the
  // id 1 passed at the end of this call is what makes the reference work.
  OJson cells = Particles("white",
                          {{"duration", 1},
                           {"looping", false},
                           {"playOnAwake", false},
                           {"startLifetime", 1.2},
                           {"startSpeed", 0},
                           {"startColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 0.35}}},
                           {"rateOverTime", 0},
                           {"simulationSpace", 1},
                           {"maxParticles", 200},
                           {"sizeOverLifetime", OJson::array({{0, 1}, {1, 0.2}})}},
                          1);
  cells.push_back(Kind("PlayerStarFieldEndEffect", {{"ps", Ref(1)}}));
  ok &= WriteTemplate(more / "eff_player_star_field_end.json", Node("eff_player_star_field_end", cells));
  // The sprite is a white ring, and the colour set here turns it pale green.
  ok &= WriteTemplate(more / "eff_star_destroy_bullet.json",
                      Node("eff_star_destroy_bullet",
                           OJson::array({Sprite(kFxSheet, "star_destroy", "effect_highlight", 0, {0.6, 1, 0.6, 1}),
                                         Kind("PlayerStarFieldDestroyBulletEffect")})));
  // Loops at 30 particles a second with lives of 0.4 to 0.8 seconds, so about 12 to 24 are in
  // sight at a time.
  OJson fall = Particles("star_particle",
                         {{"duration", 1},
                          {"looping", true},
                          {"playOnAwake", false},
                          {"startLifetime", {0.4, 0.8}},
                          {"startSpeed", {5, 20}},
                          {"startSize", {4, 8}},
                          {"rateOverTime", 30},
                          {"simulationSpace", 1},
                          {"sizeOverLifetime", OJson::array({{0, 1}, {1, 0}})}},
                         1);
  // This component takes a list of systems, so the single reference is wrapped in an array.
  fall.push_back(Kind("Stage06StarFallEffect", {{"particleSystems", OJson::array({Ref(1)})}}));
  ok &= WriteTemplate(more / "eff_St06_star_fall.json", Node("eff_St06_star_fall", fall));
  // Loops, yet has rate 0 and no burst, so like the cells above it depends on its component for
  // particles. They do not move (speed 0) and shrink away in 0.35 seconds where they were set,
  // which forms the trail.
  OJson trail = Particles("trail_particle",
                          {{"duration", 1},
                           {"looping", true},
                           {"playOnAwake", false},
                           {"startLifetime", 0.35},
                           {"startSpeed", 0},
                           {"startSize", 6},
                           {"rateOverTime", 0},
                           {"simulationSpace", 1},
                           {"sizeOverLifetime", OJson::array({{0, 1}, {1, 0}})}},
                          1);
  trail.push_back(Kind("StarShardItemTrailEffect", {{"ps", Ref(1)}}));
  ok &= WriteTemplate(more / "eff_star_shard_trail.json", Node("eff_star_shard_trail", trail));
  return ok;
}

// A boss's defeat: a white flash, a shock ring and a spray of sparks and
// shards, pale gold so it reads over the night stages' dark fields. The small
// one marks the start of the defeat, the big one (wider, longer, a second
// ring) the boss's end.
bool WriteBossEndEffects(const fs::path& assets) {
  const fs::path dir = assets / "Prefabs" / "Effect";
  // Unlike fadeOut above, this stays fairly strong for a while: alpha is still 0.7 at 60 percent
  // of the life and drops to 0 in the rest.
  const OJson fade = OJson::array({{{"time", 0}, {"color", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}}},
                                   {{"time", 0.6}, {"color", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 0.7}}}},
                                   {{"time", 1}, {"color", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 0}}}}});
  const OJson gold = {{"r", 1.0}, {"g", 0.92}, {"b", 0.72}, {"a", 1.0}};
  const OJson white = {{"r", 1.0}, {"g", 1.0}, {"b", 1.0}, {"a", 0.9}};
  // When a burst goes off, in seconds after the start, and how many particles it throws. The time
  // has to lie within the duration of 1.5 set below.
  struct Burst {
    float at;
    int count;
  };
  // Much like once in WriteEffectTemplates, but the burst can be delayed and each particle starts
  // at a random turn: 6.283 is a full circle in radians.
  auto part = [&](const char* sprite, Burst burst, OJson life, OJson speed, OJson size, OJson color, OJson growth,
                  float radius) {
    return Particles(sprite, {{"duration", 1.5},
                              {"looping", false},
                              {"playOnAwake", false},
                              {"startLifetime", life},
                              {"startSpeed", speed},
                              {"startSize", size},
                              {"startRotation", {0, 6.283}},
                              {"startColor", color},
                              {"rateOverTime", 0},
                              {"bursts", OJson::array({{{"time", burst.at}, {"count", burst.count}}})},
                              {"shapeRadius", radius},
                              {"sizeOverLifetime", growth},
                              {"colorOverLifetime", fade}});
  };
  // opening lets a single picture swell from a twentieth of its size to all of it; shrinking lets
  // sparks dwindle to nothing.
  const OJson opening = OJson::array({{0, 0.05}, {1, 1}});
  const OJson shrinking = OJson::array({{0, 1}, {1, 0}});
  // Uses one name for both the file and the root node. The root carries just the ParticleEffect,
  // and the systems hang below it as children.
  auto write = [&](const char* name, OJson children) {
    return WriteTemplate(dir / (std::string(name) + ".json"),
                         Node(name, OJson::array({Kind("ParticleEffect")}), {{"children", children}}));
  };
  // The flash and the shock are one particle each with speed 0, so their movement comes from
  // growing alone; the shock goes from 12 to 240 units. The 40 sparks are the part that flies.
  bool ok = write("eff_boss_end_small",
                  OJson::array({Node("flash", part("burst_flare", {0, 1}, 0.3, 0, 160, white, opening, 0)),
                                Node("shock", part("burst_ring_1", {0, 1}, 0.5, 0, 240, gold, opening, 0)),
                                Node("sparks", part("burst_particle", {0, 40}, {0.4, 0.8}, {120, 320}, {8, 18}, gold,
                                                    shrinking, 6))}));
  // The echo starts 0.2 seconds in and lives 0.7, so it ends at 0.9, just after the first shock at
  // 0.8. The longest sparks last 1.2 seconds and close the effect.
  ok &=
      write("eff_boss_end_big",
            OJson::array(
                {Node("flash", part("burst_flare", {0, 1}, 0.5, 0, 420, white, opening, 0)),
                 Node("shock", part("burst_ring_1", {0, 1}, 0.8, 0, 640, gold, opening, 0)),
                 Node("echo", part("burst_ring_3", {0.2, 1}, 0.7, 0, 440, white, opening, 0)),
                 Node("sparks", part("burst_particle", {0, 96}, {0.6, 1.2}, {180, 560}, {12, 28}, gold, shrinking, 12)),
                 Node("shards", part("burst_shard", {0, 40}, {0.5, 1.0}, {150, 450}, {10, 22}, white,
                                     OJson::array({{0, 1}, {1, 0.3}}), 12))}));
  return ok;
}

// The stage title, the spell card's background and cut-in, and the parts a
// boss template carries under it (magic circle, spell card circle, back fire).
bool WriteStageAndBossVisuals(const fs::path& assets) {
  bool ok = true;
  const fs::path more = assets / "Prefabs" / "Effect";
  // Title and subtitle fade in one after the other, hold, and fade together.
  ok &= WriteJson(
      assets / "Anim" / "Effects" / "stage_title.json",
      OJson{{"$type", "AnimatorController"},
            {"defaultState", "show"},
            {"states",
             OJson::array(
                 {{{"name", "show"},
                   {"length", 5.0},
                   {"curves",
                    OJson::array({{{"path", "title"},
                                   {"property", "color.a"},
                                   {"keys", OJson::array({{0, 0}, {0.8, 1}, {4.2, 1}, {5.0, 0}})}},
                                  {{"path", "title"},
                                   {"property", "localPosition.y"},
                                   {"keys", OJson::array({{0, 56}, {0.8, 40}})}},
                                  {{"path", "subtitle"},
                                   {"property", "color.a"},
                                   {"keys", OJson::array({{0, 0}, {0.6, 0}, {1.4, 1}, {4.2, 1}, {5.0, 0}})}}})}}})}});
  // The animation above finds its targets by the paths title and subtitle, so the child nodes need
  // exactly these names. Both sprites start with alpha 0, as their curves do, and so do not flash
  // before the first step. The title slides down from 56 to 40, its resting place below, while the
  // subtitle waits 0.6 seconds before it appears.
  for (const StageTitle& t : StageTitles())
    ok &= WriteTemplate(
        more / ("eff_stage_title_" + t.tag + ".json"),
        Node("eff_stage_title_" + t.tag,
             OJson::array({{{"type", "Animator"}, {"id", 1}, {"fields", {{"controller", "Anim/Effects/stage_title"}}}},
                           Kind("StageTitleEffect", {{"anim", Ref(1)}})}),
             {{"position", {0, 60, 0}},
              {"children",
               OJson::array(
                   {Node("title",
                         OJson::array({Sprite(kWordSheet, "stage_title_" + t.tag, "effect_fg", 0, {1, 1, 1, 0})}),
                         {{"position", {0, 40, 0}}}),
                    Node("subtitle",
                         OJson::array({Sprite(kWordSheet, "stage_subtitle_" + t.tag, "effect_fg", 0, {1, 1, 1, 0})}),
                         {{"position", {0, -24, 0}}})})}}));
  // The spell card's background: the tiled pattern turning slowly over the
  // darkened field, under every play-field object.
  ok &= WriteJson(
      assets / "Sprites" / "Backgrounds" / "spell_bg.json",
      OJson{{"$type", "SpriteSheet"},
            {"texture", "spell_bg.png"},
            {"pixelsPerUnit", 1},
            {"filter", "bilinear"},
            {"sprites", OJson::array({{{"name", "spell_bg"}, {"rect", {0, 0, 512, 512}}, {"pivot", {0.5, 0.5}}}})}});
  const fs::path sc = more / "SpellCard";
  // Scaled by 1.4, the 512 unit pattern is about 717 on a side, so it covers a circle of radius
  // 358 at any angle. An area of 384 by 448 needs 295 to its corners, so the turning pattern never
  // uncovers them. The root is inactive and has to be switched on; the pattern then fades from 0
  // to 0.8.
  ok &= WriteTemplate(
      sc / "eff_sc_bg.json",
      Node("eff_sc_bg", OJson::array({Kind("SpellCardBgAnim")}),
           {{"active", false},
            {"children",
             OJson::array({Node(
                 "pattern",
                 OJson::array(
                     {Sprite("Sprites/Backgrounds/spell_bg", "spell_bg", "bg_highlight", 0, {0.55, 0.45, 0.75, 0.0}),
                      Kind("Rotator", {{"rotateSpeed", 4}}),
                      Kind("SpriteColorFadeAnimation",
                           {{"startAlpha", 0}, {"endAlpha", 0.8}, {"time", 0.6}, {"playOnAwake", true}})}),
                 {{"scale", {1.4, 1.4, 1}}})})}}));
  // A boss's cut-in: her portrait slides in from the right, holds, hides itself.
  const auto cutIn = [&](const std::string& boss, const std::string& face) {
    // Kept in a named string because Sprite takes a char pointer, which has to stay valid during
    // the call. The portrait sheet itself is not drawn by this tool, and it needs a sprite called
    // <boss>_<face>.
    const std::string sheet = "Sprites/Portraits/" + boss;
    // The slide takes 0.5 of the 1.6 seconds, so the portrait rests for 1.1. It starts at x = 230,
    // beyond half of the field's 384 units, and stops at 70. It begins with alpha 0 and is at 0.9
    // after 0.3 seconds, before the slide ends.
    return WriteTemplate(
        sc / ("eff_sc_start_" + boss + ".json"),
        Node("eff_sc_start_" + boss,
             OJson::array({Kind("SpellCardStartAnim", {{"autoHide", true}, {"autoHideTime", 1.6}})}),
             {{"active", false},
              {"children",
               OJson::array({Node(
                   "portrait",
                   OJson::array({Sprite(sheet.c_str(), boss + "_" + face, "effect_fg", 0, {1, 1, 1, 0}),
                                 Kind("MovePositionAnimation", {{"startPos", {230, -60, 0}},
                                                                {"endPos", {70, -40, 0}},
                                                                {"time", 0.5},
                                                                {"playOnAwake", true},
                                                                {"curveType", 1}}),
                                 Kind("SpriteColorFadeAnimation",
                                      {{"startAlpha", 0}, {"endAlpha", 0.9}, {"time", 0.3}, {"playOnAwake", true}})}),
                   {{"scale", {0.5, 0.5, 1}}})})}}));
  };
  // Each with the face she shows as she declares a card: Mivo grins at her
  // quarry, Drusa and Talvin stay calm, Fennix teases, Zelpa stands stern,
  // Havil looks down from her noon, Odra is amused.
  ok &= cutIn("oyla", "angry");
  ok &= cutIn("mivo", "smile");
  ok &= cutIn("drusa", "normal");
  ok &= cutIn("talvin", "normal");
  ok &= cutIn("fennix", "smile");
  ok &= cutIn("zelpa", "normal");
  ok &= cutIn("havil", "normal");
  ok &= cutIn("odra", "smile");
  // A pilot's portrait beside the cut-in of a boss who answers her: it
  // slides in from the left, below the boss's, and hides with it.
  const auto pilotCutIn = [&](const std::string& pilot, const std::string& face) {
    const std::string sheet = "Sprites/Portraits/" + pilot;
    // The times are those of the boss's cut-in, so both arrive and leave together; a change to one
    // has to be made in the other. The portrait is smaller (0.45 against 0.5), a little fainter
    // and rests 60 units lower, which keeps the boss in front.
    return WriteTemplate(
        sc / ("eff_sc_pilot_" + pilot + ".json"),
        Node("eff_sc_pilot_" + pilot,
             OJson::array({Kind("SpellCardStartAnim", {{"autoHide", true}, {"autoHideTime", 1.6}})}),
             {{"active", false},
              {"children",
               OJson::array({Node(
                   "portrait",
                   OJson::array({Sprite(sheet.c_str(), pilot + "_" + face, "effect_fg", 0, {1, 1, 1, 0}),
                                 Kind("MovePositionAnimation", {{"startPos", {-230, -120, 0}},
                                                                {"endPos", {-80, -100, 0}},
                                                                {"time", 0.5},
                                                                {"playOnAwake", true},
                                                                {"curveType", 1}}),
                                 Kind("SpriteColorFadeAnimation",
                                      {{"startAlpha", 0}, {"endAlpha", 0.8}, {"time", 0.3}, {"playOnAwake", true}})}),
                   {{"scale", {0.45, 0.45, 1}}})})}}));
  };
  // Each facing the card with the look she wears as she bombs.
  ok &= pilotCutIn("velda", "angry");
  ok &= pilotCutIn("taskel", "normal");
  ok &= pilotCutIn("pirell", "smile");
  ok &= pilotCutIn("wenla", "angry");
  const fs::path boss = assets / "Prefabs" / "Boss";
  // The circles lie under the boss's own sprite on its layer, the fire under both.
  OJson circle = Sprite("Sprites/Effects/circles", "magic_circle", "boss", 1, {0.85, 0.6, 1.0, 0.7});
  // Sprite has no argument for the order within a layer, so it is added to the finished object. A
  // lower number lies further back: the fire at -20, the magic circle at -10, the spell card
  // circle at -5, and the boss's sprite over them.
  circle["fields"]["sortingOrder"] = -10;
  OJson scCircle = Sprite("Sprites/Effects/circles", "sc_circle", "boss", 0, {1.0, 0.7, 0.85, 0.8});
  scCircle["fields"]["sortingOrder"] = -5;
  // The component on the root turns to the child's renderer through Ref(1), the id given when
  // circle was made above. The root starts inactive, as does the spell card circle.
  ok &= WriteTemplate(boss / "boss_magic_circle.json",
                      Node("boss_magic_circle", OJson::array({Kind("MagicCircle_Qvn", {{"spRenderer", Ref(1)}})}),
                           {{"active", false}, {"children", OJson::array({Node("circle", OJson::array({circle}))})}}));
  // The renderer was made with id 0 and so has none, which leaves 1 free for the Animator that
  // SCCircle refers to. The Rotator turns the ring, words and all.
  ok &= WriteTemplate(
      boss / "boss_sc_circle.json",
      Node("boss_sc_circle",
           OJson::array({scCircle,
                         {{"type", "Animator"}, {"id", 1}, {"fields", {{"controller", "Anim/Placeholder/sc_circle"}}}},
                         Kind("SCCircle", {{"anim", Ref(1)}}),
                         Kind("Rotator", {{"rotateSpeed", 24}})}),
           {{"active", false}}));
  // 36 flames a second living 0.5 to 0.9 seconds keep about 18 to 32 alight. The violet start
  // colour is laid over the white and orange that EffectEntries painted.
  OJson fire = Particles("backfire_flame",
                         {{"duration", 1},
                          {"looping", true},
                          {"playOnAwake", false},
                          {"startLifetime", {0.5, 0.9}},
                          {"startSpeed", {30, 60}},
                          {"startSize", {14, 26}},
                          {"rateOverTime", 36},
                          {"shapeRadius", 14},
                          {"shapeAngle", 18},
                          {"simulationSpace", 1},
                          {"startColor", {{"r", 0.8}, {"g", 0.45}, {"b", 1.0}, {"a", 0.55}}},
                          {"sizeOverLifetime", OJson::array({{0, 1}, {1, 0.3}})}},
                         1);
  // Index 1 is the renderer that Particles returns second. It moves from the effects' layer to the
  // boss's, because in front of her the flames would cover the sprite. The BackFire component is
  // added behind it and does not shift the index.
  fire[1]["fields"]["sortingLayer"] = "boss";
  fire[1]["fields"]["sortingOrder"] = -20;
  fire.push_back(Kind("BackFire", {{"ps", Ref(1)}}));
  ok &= WriteTemplate(boss / "boss_back_fire.json", Node("boss_back_fire", fire, {{"position", {0, -8, 0}}}));
  return ok;
}

// Draws the sheets first and then writes the templates that name their sprites. The names are not
// compared with the sheets, so a misspelt one passes here unnoticed. The first step that fails
// ends the run with 1, and files from earlier steps stay in place.
int main(int argc, char** argv) {
  const fs::path assets = AssetsFolder(argc, argv);
  Typesetter type;
  // Checked before any drawing, as the words, circles and items all need the font.
  if (!type.Ok()) return 1;
  const fs::path sprites = assets / "Sprites";
  if (!WriteSheet(sprites / "Lasers", "lasers", LaserEntries(), 512)) return 1;
  // The bent lasers are textures of their own and not part of the sheet. The number in the name is
  // the palette index, as in line_<n>.
  for (int ci = 0; ci < int(kPalette.size()); ++ci)
    if (!WriteTexture(sprites / "Lasers" / ("bent_" + std::to_string(ci) + ".png"), 32, 16,
                      BentLaser(kPalette[std::size_t(ci)].c), 4))
      return 1;
  if (!WriteSheet(sprites / "Effects", "effects", EffectEntries(type), 1024)) return 1;
  if (!WriteSheet(sprites / "Effects", "words", WordEntries(type), 1024)) return 1;
  if (!WriteSheet(sprites / "Effects", "circles", CircleEntries(type), 1024)) return 1;
  if (!WriteSheet(sprites / "Items", "items", ItemEntries(type), 512)) return 1;
  // The four template writers each try all their files before they report, so a failure inside one
  // of them stops the run only after that group is through.
  if (!WriteItemTemplates(assets)) return 1;
  if (!WriteEffectTemplates(assets)) return 1;
  if (!WriteStageAndBossVisuals(assets)) return 1;
  if (!WriteBossEndEffects(assets)) return 1;
  return 0;
}
