// Draws the UI art at the size the 1080x1920 canvas shows it: HUD pieces,
// menu titles, boxes and buttons, the touch controls, and the large panels.
// Words inside images are set with the bundled font at tool time; button
// captions stay UI texts.
//
//   tool_ui_art [assets folder]   (default: <source>/assets)
//
// Writes Sprites/UI/hud, Sprites/UI/menus, Sprites/UI/touch and the lone
// textures Sprites/UI/score_panel.png, Sprites/UI/menu_panel.png.

#include "tools/art_kit.h"

namespace {

using namespace art;
namespace fs = std::filesystem;

// The UI palette: night blue panels, pale gold trim, ivory text.
const Rgba kInk = Hex(0x0c1020);
const Rgba kPanelTop = Hex(0x1c2444, 0.88f);
const Rgba kPanelBottom = Hex(0x0e1226, 0.92f);
const Rgba kTrim = Hex(0xd8c48a);
const Rgba kIvory = Hex(0xf4efe2);

using Gradient = std::function<Rgba(float v)>;
Gradient Vertical(Rgba bottom, Rgba top) {
  return [=](float v) { return Mix(bottom, top, v); };
}

// A rounded box: gradient fill, a trim line `border` wide, a faint inner line.
Shape Box(float w, float h, float radius, Gradient fill, Rgba trim, float border, bool innerLine = true) {
  return [=](float x, float y) {
    const float sd = SdRoundRect(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, radius);
    if (sd <= -0.5f) return kNone;
    Rgba p = fill(y / h);
    if (sd < border)
      p = Over(trim, p);
    else if (innerLine && std::abs(sd - border - 5) < 0.8f)
      p = Over(WithAlpha(trim, 0.35f), p);
    p.a *= std::min(1.0f, sd + 0.5f);
    return p;
  };
}

// A text entry sized to its words.
struct Writer {
  Typesetter& type;
  Entry Label(const std::string& name, const std::string& text, int px, Gradient fill, Rgba edge, float outline,
              float bold = 0, float tracking = 0) {
    auto m = std::make_shared<TextMask>(type.Render(text, px, bold, outline, tracking));
    return {name, m->w, m->h, TextShape(m, float(m->w) / 2, float(m->h) / 2, std::move(fill), edge)};
  }
  // Words centred on (cx, cy) of a larger picture.
  Shape Words(const std::string& text, int px, float cx, float cy, Gradient fill, Rgba edge, float outline,
              float bold = 0, float tracking = 0) {
    auto m = std::make_shared<TextMask>(type.Render(text, px, bold, outline, tracking));
    return TextShape(m, cx, cy, std::move(fill), edge);
  }
};

// Words in a colour of their own: dark at the foot, light at the top.
struct ColouredWord {
  const char* name;
  const char* text;
  std::uint32_t light, dark;
};

// A pie of `parts` wedges with `filled` of them lit, starting at the top and
// running clockwise: fragments of a life or a bomb.
float PieLit(float x, float y, float cx, float cy, int filled, int parts) {
  float a = std::atan2(x - cx, y - cy);  // 0 at the top, clockwise
  if (a < 0) a += 2 * kPi;
  return a < 2 * kPi * float(filled) / float(parts) ? 1.0f : 0.0f;
}

// Life icon: a heart-shaped star crest. `filled` of `parts` wedges lit, the rest dim.
Shape LifeIcon(Rgba col, int filled, int parts, bool star) {
  const float s = 52, c = s / 2;
  auto shape = star ? StarPolygon(c, c - 1, 24, 11, 5) : RegularPolygon(c, c, 22, 8, kPi / 8);
  return [=](float x, float y) {
    const float sd = SdPolygon(shape, x, y);
    if (sd <= -0.5f) return kNone;
    const bool lit = filled >= parts || PieLit(x, y, c, c, filled, parts) > 0;
    Rgba body = lit ? Mix(col, kWhite, std::max(0.0f, (y - x) / 80 + 0.2f)) : Mix(col, kInk, 0.72f);
    if (!lit) body.a = 0.85f;
    Rgba p = sd < 2.5f ? (lit ? kWhite : Mix(kWhite, kInk, 0.5f)) : body;
    if (!star && std::hypot(x - c, y - c) < 8) p = lit ? kWhite : Mix(kWhite, kInk, 0.6f);
    p.a *= std::min(1.0f, sd + 0.5f);
    return p;
  };
}

std::vector<Entry> HudEntries(Writer& w) {
  std::vector<Entry> e;
  const Rgba lifeCol = Hex(0xff5fa8), bombCol = Hex(0x4fe08a);
  e.push_back({"life_full", 52, 52, LifeIcon(lifeCol, 5, 5, true)});
  for (int n = 1; n <= 4; ++n) e.push_back({"life_" + std::to_string(n), 52, 52, LifeIcon(lifeCol, n, 5, true)});
  e.push_back({"sc_full", 52, 52, LifeIcon(bombCol, 4, 4, false)});
  for (int n = 1; n <= 3; ++n) e.push_back({"sc_" + std::to_string(n), 52, 52, LifeIcon(bombCol, n, 4, false)});
  e.push_back({"life_empty", 52, 52, LifeIcon(lifeCol, 0, 5, true)});
  e.push_back({"sc_empty", 52, 52, LifeIcon(bombCol, 0, 4, false)});
  // Border cells: empty and filled.
  e.push_back({"border_bg", 40, 40,
               Box(40, 40, 8, Vertical(Hex(0x10182c, 0.6f), Hex(0x18223c, 0.6f)), Hex(0x7f8fb8), 2, false)});
  e.push_back({"border_full", 40, 40, Box(40, 40, 8, Vertical(Hex(0x2aa8d8), Hex(0x9ff0ff)), kWhite, 2, false)});
  // Row headers of the score panel.
  const Gradient headFill = Vertical(Hex(0xcfc2a0), Hex(0xfffaf0));
  const Rgba headEdge = Hex(0x101428, 0.9f);
  const std::array<std::array<const char*, 2>, 8> heads = {{{"hdr_hiscore", "HiScore"},
                                                            {"hdr_score", "Score"},
                                                            {"hdr_life", "Player"},
                                                            {"hdr_bomb", "Bomb"},
                                                            {"hdr_border", "Border"},
                                                            {"hdr_power", "Power"},
                                                            {"hdr_point", "Point"},
                                                            {"hdr_graze", "Graze"}}};
  for (const auto& [name, text] : heads) e.push_back(w.Label(name, text, 34, headFill, headEdge, 3, 0.6f, 1));
  // Difficulty images, Easy to Extra, each in its colour.
  const ColouredWord ranks[] = {
      {"rank_easy", "Easy", 0x7cf08a, 0x1f7a3a},   {"rank_normal", "Normal", 0x8cc8ff, 0x1f4f9a},
      {"rank_hard", "Hard", 0xffc070, 0x9a4a10},   {"rank_lunatic", "Lunatic", 0xe0a0ff, 0x6a2a9a},
      {"rank_extra", "Extra", 0xff8a8a, 0x9a1f2a},
  };
  for (const auto& [name, text, light, dark] : ranks)
    e.push_back(w.Label(name, text, 48, Vertical(Hex(dark), Hex(light)), Hex(0x080a14, 0.95f), 4, 1.2f, 2));
  e.push_back({"auto_bomb", 200, 44,
               Layers({Box(200, 44, 12, Vertical(Hex(0x3a1a20, 0.85f), Hex(0x5a2430, 0.85f)), Hex(0xff9a9a), 2, false),
                       w.Words("AUTO BOMB", 24, 100, 22, Vertical(Hex(0xffd0d0), kWhite), kNone, 0, 0.6f, 2)})});
  // Star gauge: frame, the fill of each colour (a horizontally filled image) and its star.
  e.push_back({"star_gauge_frame", 420, 44,
               Box(420, 44, 10, Vertical(Hex(0x080a18, 0.75f), Hex(0x141a30, 0.75f)), kTrim, 2, false)});
  const std::array<std::tuple<const char*, std::uint32_t, std::uint32_t>, 3> gauges = {
      {{"red", 0xff3a50, 0xffb0b8}, {"green", 0x2acf5a, 0xb0ffc8}, {"blue", 0x3a64ff, 0xb0c8ff}}};
  for (const auto& [name, dark, light] : gauges) {
    e.push_back({std::string("star_gauge_fill_") + name, 400, 24, [d = Hex(dark), l = Hex(light)](float x, float y) {
                   const float sd = SdRoundRect(x, y, 200, 12, 199.5f, 11.5f, 6);
                   if (sd <= -0.5f) return kNone;
                   Rgba p = Mix(d, l, Smooth(4, 22, y) * 0.8f);
                   if (std::fmod(x + y, 24.0f) < 3) p = Mix(p, kWhite, 0.25f);
                   p.a = std::min(1.0f, sd + 0.5f);
                   return p;
                 }});
    auto star = StarPolygon(22, 21, 21, 9, 5);
    e.push_back(
        {std::string("star_gauge_icon_") + name, 44, 44, [d = Hex(dark), l = Hex(light), star](float x, float y) {
           const float sd = SdPolygon(star, x, y);
           if (sd <= -0.5f) return kNone;
           Rgba p = sd < 2 ? kWhite : Mix(d, l, y / 44);
           p.a = std::min(1.0f, sd + 0.5f);
           return p;
         }});
  }
  // Music title banner frame; the title picture of each piece sits on it.
  e.push_back({"music_banner", 720, 88, [](float x, float y) {
                 const float fadeL = Smooth(0, 120, x), fadeR = Smooth(720, 600, x);
                 const float body = 0.78f * fadeL * fadeR;
                 Rgba p = WithAlpha(Mix(Hex(0x0a0e1e), Hex(0x1c2446), y / 88), body);
                 const float line = std::min(std::abs(y - 6), std::abs(y - 82));
                 if (line < 1.2f) p = Over(WithAlpha(kTrim, fadeL * fadeR * (1.2f - line)), p);
                 // A note at the left end.
                 const float nx = 52, ny = 40;
                 if (std::hypot((x - nx) / 9, (y - ny) / 7) < 1) p = Over(kTrim, p);
                 if (std::abs(x - (nx + 7.5f)) < 1.8f && y > ny && y < ny + 30) p = Over(kTrim, p);
                 if (x > nx + 6 && x < nx + 20 && std::abs(y - (ny + 29 - (x - nx - 6) * 0.5f)) < 2.5f)
                   p = Over(kTrim, p);
                 return p;
               }});
  e.push_back(w.Label("stage_clear", "Stage Clear", 96, Vertical(Hex(0xd0a040), Hex(0xfff6c8)), Hex(0x201408, 0.95f), 6,
                      1.6f, 4));
  return e;
}

std::vector<Entry> MenuEntries(Writer& w) {
  std::vector<Entry> e;
  const Rgba titleEdge = Hex(0x080a16, 0.95f);
  const Gradient gold = Vertical(Hex(0xc89a3a), Hex(0xfff4c8));
  const Gradient silver = Vertical(Hex(0x98a8c8), Hex(0xffffff));
  // In-game menu titles.
  e.push_back(w.Label("title_pause", "Pause", 110, gold, titleEdge, 7, 1.6f, 6));
  e.push_back(w.Label("title_continue", "Continue?", 110, gold, titleEdge, 7, 1.6f, 6));
  e.push_back(w.Label("title_tobecontinued", "To Be Continued", 96, gold, titleEdge, 7, 1.6f, 4));
  // Headers of the run set-up screens.
  e.push_back(w.Label("header_rank_select", "Select Difficulty", 72, silver, titleEdge, 5, 1.0f, 3));
  e.push_back(w.Label("header_player_select", "Select Character", 72, silver, titleEdge, 5, 1.0f, 3));
  e.push_back(w.Label("header_stage_select", "Select Stage", 72, silver, titleEdge, 5, 1.0f, 3));
  e.push_back(w.Label("header_player_data", "Player Data", 72, silver, titleEdge, 5, 1.0f, 3));
  // Confirm box (its two buttons are menu buttons with text captions).
  e.push_back(
      {"confirm_box", 440, 240,
       Layers({Box(440, 240, 22, Vertical(kPanelBottom, kPanelTop), kTrim, 3),
               w.Words("Are you sure?", 44, 220, 176, Vertical(Hex(0xd8d0c0), kIvory), titleEdge, 3, 0.6f, 1)})});
  // Menu buttons: resting, selected, disabled.
  e.push_back(
      {"button", 560, 96, Box(560, 96, 20, Vertical(Hex(0x141a34, 0.85f), Hex(0x222c52, 0.85f)), Hex(0x8f9cc8), 2.5f)});
  e.push_back({"button_selected", 560, 96,
               Box(560, 96, 20, Vertical(Hex(0x3a3020, 0.92f), Hex(0x7a6030, 0.92f)), Hex(0xffe6a0), 3.5f)});
  e.push_back({"button_disabled", 560, 96,
               Box(560, 96, 20, Vertical(Hex(0x101018, 0.6f), Hex(0x181822, 0.6f)), Hex(0x50505a), 2)});
  e.push_back({"button_small", 200, 96,
               Box(200, 96, 20, Vertical(Hex(0x141a34, 0.85f), Hex(0x222c52, 0.85f)), Hex(0x8f9cc8), 2.5f)});
  e.push_back({"button_small_selected", 200, 96,
               Box(200, 96, 20, Vertical(Hex(0x3a3020, 0.92f), Hex(0x7a6030, 0.92f)), Hex(0xffe6a0), 3.5f)});
  // Title cursor: a small star with a tail pointing right.
  {
    auto star = StarPolygon(48, 36, 22, 9, 4);
    e.push_back({"cursor", 80, 72, [star](float x, float y) {
                   const float sd = SdPolygon(star, x, y);
                   Rgba p = kNone;
                   const float tail = std::abs(y - 36) / (2 + (48 - x) * 0.12f);
                   if (x < 40 && x > 2 && tail < 1) p = WithAlpha(kTrim, (1 - tail) * Smooth(2, 40, x));
                   if (sd > -0.5f) p = Over(WithAlpha(sd < 2 ? kTrim : kWhite, std::min(1.0f, sd + 0.5f)), p);
                   return p;
                 }});
  }
  return e;
}

// The run set-up: difficulty cards, the character information panel, the logo.
std::vector<Entry> SetupEntries(Writer& w) {
  std::vector<Entry> e;
  // Difficulty cards of the run set-up, Easy to Extra.
  const std::array<std::tuple<const char*, const char*, const char*, std::uint32_t, std::uint32_t>, 5> ranks = {{
      {"rank_card_easy", "Easy", "A gentle flight for beginners", 0x7cf08a, 0x1f5a30},
      {"rank_card_normal", "Normal", "The journey as it is meant", 0x8cc8ff, 0x1a3a7a},
      {"rank_card_hard", "Hard", "For pilots who know the sky", 0xffc070, 0x7a3a10},
      {"rank_card_lunatic", "Lunatic", "A storm beyond reason", 0xe0a0ff, 0x55207a},
      {"rank_card_extra", "Extra", "The hidden stage", 0xff8a8a, 0x7a1a24},
  }};
  for (const auto& [name, text, sub, light, dark] : ranks) {
    const Rgba l = Hex(light), d = Hex(dark);
    e.push_back(
        {name, 640, 200,
         Layers({Box(640, 200, 28, Vertical(WithAlpha(Mix(d, kInk, 0.5f), 0.9f), WithAlpha(d, 0.9f)), l, 4),
                 w.Words(text, 88, 320, 118, Vertical(d, Mix(l, kWhite, 0.5f)), Hex(0x06080e, 0.95f), 6, 1.6f, 4),
                 w.Words(sub, 32, 320, 42, Vertical(Mix(l, kWhite, 0.3f), kWhite), Hex(0x06080e, 0.8f), 2.5f, 0, 1)}),
         0.5f, 0.5f, 0, 0, 2});
  }
  // Character choice information panel (name, shot and bombs are UI texts on it).
  e.push_back({"char_info_panel", 960, 360, Box(960, 360, 30, Vertical(kPanelBottom, kPanelTop), kTrim, 3), 0.5f, 0.5f,
               0, 0, 2});
  e.push_back({"title_logo", 940, 250,
               Layers({w.Words("QUORVANE", 150, 470, 146, Vertical(Hex(0x9a7a30), Hex(0xfff8d8)), Hex(0x0a0a18, 0.95f),
                               8, 2.5f, 10),
                       w.Words("a vertical shooting tale", 40, 470, 30, Vertical(Hex(0xb8c4e0), kWhite),
                               Hex(0x0a0a18, 0.8f), 3, 0.3f, 6)}),
               0.5f, 0.5f, 0, 0, 2});
  // Character names for the cards, each in its plane's colour.
  const ColouredWord names[] = {
      {"char_name_velda", "Velda", 0xffb0b8, 0xc8303c},
      {"char_name_taskel", "Taskel", 0xb8d8ff, 0x3a62c8},
      {"char_name_pirell", "Pirell", 0xd0ffc0, 0x3aa860},
      {"char_name_wenla", "Wenla", 0xf0c8ff, 0x7a48c8},
  };
  for (const auto& [name, text, light, dark] : names)
    e.push_back(w.Label(name, text, 88, Vertical(Hex(dark), Hex(light)), Hex(0x06080e, 0.95f), 6, 1.6f, 4));
  return e;
}

// The card behind a character's portrait in the character choice.
Shape CharacterCard() {
  return [](float x, float y) {
    const float sd = SdRoundRect(x, y, 300, 430, 299, 429, 36);
    if (sd <= -0.5f) return kNone;
    Rgba p = WithAlpha(Mix(Hex(0x0a0e1e), Hex(0x26305a), Smooth(0, 860, y)), 0.9f);
    // A soft light behind the bust.
    p = Mix(p, WithAlpha(Hex(0x4a5a9a), 0.9f), 0.5f * Smooth(380, 0, std::hypot(x - 300, y - 520)));
    if (sd < 4)
      p = Over(kTrim, p);
    else if (std::abs(sd - 14) < 1)
      p = Over(WithAlpha(kTrim, 0.4f), p);
    p.a *= std::min(1.0f, sd + 0.5f);
    return p;
  };
}

// Pictures of words the game looks up by their exact text: spell card titles
// and music titles, listed as their content is written: art/titles.json for
// titles of no stage, then each stage's stages/<stage>/content/titles.json in
// stage folder order.
std::vector<fs::path> TitleLists() {
  std::vector<fs::path> lists = {fs::path(QV_SOURCE_DIR) / "art" / "titles.json"};
  for (const fs::path& f : StageFiles("titles.json")) lists.push_back(f);
  return lists;
}

bool WriteTitles(Writer& w, const fs::path& ui) {
  nlohmann::json titles = {{"spellCards", nlohmann::json::array()}, {"music", nlohmann::json::array()}};
  for (const fs::path& file : TitleLists()) {
    std::ifstream in(file);
    if (!in) continue;
    try {
      const nlohmann::json j = nlohmann::json::parse(in);
      for (const char* list : {"spellCards", "music"})
        for (const auto& t : j.value(list, nlohmann::json::array())) titles[list].push_back(t);
    } catch (const std::exception& ex) {
      std::fprintf(stderr, "tool_ui_art: %s: %s\n", file.string().c_str(), ex.what());
      return false;
    }
  }
  std::vector<Entry> cards, music;
  for (const auto& t : titles["spellCards"])
    cards.push_back(w.Label(t.get<std::string>(), t.get<std::string>(), 40, Vertical(Hex(0xffc8d8), kWhite),
                            Hex(0x2a0814, 0.95f), 3.5f, 0.6f, 1));
  // A music entry is its name, or {"name", "title"} when the banner shows a title.
  for (const auto& t : titles["music"]) {
    const std::string name = t.is_object() ? t.value("name", "") : t.get<std::string>();
    const std::string title = t.is_object() ? t.value("title", name) : name;
    music.push_back(w.Label(name, "♪ " + title, 36, Vertical(Hex(0xd8c48a), kIvory), Hex(0x0a0e1e, 0.95f), 3, 0.4f, 1));
  }
  if (!cards.empty() && !WriteSheet(ui, "sc_titles", std::move(cards), 2048)) return false;
  if (!music.empty() && !WriteSheet(ui, "music_titles", std::move(music), 2048)) return false;
  return true;
}

// Touch controls: round buttons with their key and what it does, the pad and the joystick.
Shape RoundButton(Writer& w, float size, const std::string& key, const std::string& what, Rgba tint) {
  const float c = size / 2;
  Shape face = [=](float x, float y) {
    const float d = std::hypot(x - c, y - c);
    if (d > c - 0.5f) return kNone;
    Rgba p = WithAlpha(Mix(Hex(0x0c1224), Mix(tint, Hex(0x0c1224), 0.6f), y / size), 0.55f);
    if (d > c - 5) p = WithAlpha(Mix(tint, kWhite, 0.6f), 0.9f);
    p.a *= std::min(1.0f, c - 0.5f - d);
    return p;
  };
  return Layers({face,
                 w.Words(key, int(size * 0.36f), c, c + size * 0.07f, Vertical(Mix(tint, kWhite, 0.5f), kWhite),
                         Hex(0x000000, 0.6f), 3, 1.0f),
                 w.Words(what, int(size * 0.13f), c, c - size * 0.25f, Vertical(Mix(tint, kWhite, 0.6f), kWhite), kNone,
                         0, 0.3f, 2)});
}

std::vector<Entry> TouchEntries(Writer& w) {
  std::vector<Entry> e;
  e.push_back({"btn_z", 200, 200, RoundButton(w, 200, "Z", "SHOT", Hex(0xff8aa0))});
  e.push_back({"btn_x", 200, 200, RoundButton(w, 200, "X", "BOMB", Hex(0x8affb0))});
  e.push_back({"btn_shift", 200, 200, RoundButton(w, 200, "⇧", "FOCUS", Hex(0x8ac8ff))});
  {
    // Pause: two bars instead of a letter.
    Shape face = RoundButton(w, 140, "", "PAUSE", Hex(0xd8c48a));
    e.push_back({"btn_esc", 140, 140, Layers({face, [](float x, float y) {
                                                const bool bar = (std::abs(x - 58) < 7 || std::abs(x - 82) < 7) &&
                                                                 std::abs(y - 78) < 22;
                                                return bar ? WithAlpha(kWhite, 0.95f) : kNone;
                                              }})});
  }
  e.push_back({"pad", 360, 360,
               [](float x, float y) {
                 const float d = std::hypot(x - 180, y - 180);
                 Rgba p = kNone;
                 if (d < 178) p = WithAlpha(kWhite, 0.06f);
                 const float ring = std::abs(d - 172) / 4;
                 if (ring < 1) p = Over(WithAlpha(kWhite, 0.45f * (1 - ring)), p);
                 // Four arrow heads.
                 for (int k = 0; k < 4; ++k) {
                   const float a = float(k) * kPi / 2;
                   const float u = (x - 180) * std::cos(a) + (y - 180) * std::sin(a);
                   const float v = -(x - 180) * std::sin(a) + (y - 180) * std::cos(a);
                   if (u > 120 && u < 150 && std::abs(v) < (150 - u) * 0.8f) p = Over(WithAlpha(kWhite, 0.55f), p);
                 }
                 return p;
               },
               0.5f, 0.5f, 0, 0, 2});
  e.push_back({"joy_range", 300, 300,
               [](float x, float y) {
                 const float d = std::hypot(x - 150, y - 150);
                 if (d > 149.5f) return kNone;
                 Rgba p = WithAlpha(Hex(0x0c1224), 0.35f);
                 if (d > 144) p = WithAlpha(kWhite, 0.5f);
                 return p;
               },
               0.5f, 0.5f, 0, 0, 2});
  e.push_back({"joy_handle", 120, 120, [](float x, float y) {
                 const float d = std::hypot(x - 60, y - 60);
                 if (d > 59.5f) return kNone;
                 return WithAlpha(Mix(Hex(0xb0b8d0), kWhite, y / 120), std::min(0.8f, 59.5f - d));
               }});
  return e;
}

// The score band under the field: dark glass with a gold line on top.
Shape ScorePanel() {
  return [](float x, float y) {
    Rgba p = WithAlpha(Mix(Hex(0x06080f), Hex(0x121830), y / 300), 0.94f);
    if (std::abs(y - 296) < 2) p = Over(WithAlpha(kTrim, 1 - std::abs(y - 296) / 2), p);
    if (std::abs(y - 288) < 0.8f && x > 40 && x < 1040) p = Over(WithAlpha(kTrim, 0.35f), p);
    if (std::abs(y - 6) < 0.8f && x > 40 && x < 1040) p = Over(WithAlpha(kTrim, 0.25f), p);
    return p;
  };
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path assets = AssetsFolder(argc, argv);
  Typesetter type;
  if (!type.Ok()) return 1;
  Writer w{type};
  const fs::path ui = assets / "Sprites" / "UI";
  if (!WriteSheet(ui, "hud", HudEntries(w), 1024)) return 1;
  if (!WriteSheet(ui, "menus", MenuEntries(w), 2048)) return 1;
  if (!WriteSheet(ui, "setup", SetupEntries(w), 2048)) return 1;
  if (!WriteSheet(ui, "touch", TouchEntries(w), 1024)) return 1;
  if (!WriteTexture(ui / "score_panel.png", 1080, 300, ScorePanel(), 1)) return 1;
  if (!WriteTexture(ui / "char_card.png", 600, 860, CharacterCard(), 2)) return 1;
  if (!WriteTitles(w, ui)) return 1;
  if (!WriteTexture(ui / "menu_panel.png", 720, 960, Box(720, 960, 36, Vertical(kPanelBottom, kPanelTop), kTrim, 4), 2))
    return 1;
  return 0;
}
