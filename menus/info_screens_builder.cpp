/*
 * Builds two screens of the title in code, the player records and the manual, as object trees
 * under the title panel. Each builder lays out a backdrop and its controls, adds the controller
 * component, hands it the references it works with, and returns it with the screen switched off.
 * The small helpers above them make the shared pieces: the full-size screen root, plain buttons,
 * the Back control and holders that belong to one input scheme. Positions are relative to the
 * parent, so controls in different holders line up only because those holders share the same
 * origin and size.
 */
#include "menus/info_screens_builder.h"

#include <array>
#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "menus/manual_menu.h"
#include "menus/menu_build_parts.h"
#include "menus/player_data_menu.h"
#include "menus/ui_event_posters.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_root_builder.h"

namespace qv {

namespace {

using eng::Color;
using eng::GameObject;
using eng::TextAnchor;
using eng::Vec2;

// The menu palette of the save panels: night blue, pale text, amber accents.
const Color kBackdrop = menu_parts::kNight;
const Color kRowBg{0.12f, 0.15f, 0.32f, 0.85f};
const Color kBarBg{0.08f, 0.10f, 0.24f, 0.92f};
const Color kCaption = menu_parts::kPale;
using menu_parts::kText;
const Color kBody{0.93f, 0.93f, 0.96f, 1.0f};
const Color kHeading = menu_parts::kAmber;
const Color kHint{0.72f, 0.80f, 1.0f, 0.85f};
using menu_parts::kButtonBg;
// The Back control sits where the other title screens have it.
constexpr Vec2 kBackPos{-390.0f, -830.0f};
constexpr Vec2 kBackSize{200.0f, 96.0f};

using menu_parts::Flat;
using menu_parts::Label;
using menu_parts::Rect;

// The screen's object with its canvas group and a backdrop that takes the
// pointer, so nothing of the title behind it can be clicked.
GameObject* Screen(const char* name, GameObject* parent, Vec2 backdropPos, Vec2 backdropSize,
                   eng::CanvasGroup*& group) {
  // The root has the reference size and sits at the origin, so its children can use plain screen
  // layout coordinates. Its canvas group goes back through `group`, which lets the controller act
  // on the whole screen at once.
  GameObject* go = Rect(name, parent, {0, 0}, UIRootLayout::kReference);
  group = go->AddComponent<eng::CanvasGroup>();
  // Added as the first child, so that it is drawn behind everything the builders add later.
  Flat(Rect("bg", go, backdropPos, backdropSize), kBackdrop, true);
  return go;
}

// A plain button with a caption; its click is the screen's to hook.
eng::Button* PlainButton(const char* name, GameObject* parent, Vec2 pos, Vec2 size, const char* caption,
                         float fontSize) {
  GameObject* go = Rect(name, parent, pos, size);
  // The background takes the pointer and is also the graphic the button tints, so the whole
  // rectangle of `size` reacts and not just the caption.
  auto* img = Flat(go, kButtonBg, true);
  auto* button = go->AddComponent<eng::Button>();
  button->SetTargetGraphic(img);
  // With navigation off, the arrow keys neither leave from this button nor search for a neighbour;
  // it is meant for the pointer.
  button->navigation.mode = eng::Navigation::Mode::None;
  MakeUIText("caption", go, {0, 0}, size, caption, fontSize, TextAnchor::MiddleCenter, kText);
  return button;
}

// Posts cancel to the selected control, as X does.
void BackControl(GameObject* holder) {
  eng::Button* back = PlainButton("btn_back", holder, kBackPos, kBackSize, "Back", 46.0f);
  // Back carries no click handler of its own. The cancel it posts takes the same path as the key,
  // so a screen must keep a control selected for it to arrive.
  back->GetGameObject()->AddComponent<UIButtonEventPoster>()->eventType = UIButtonEventPoster::EventType::Cancel;
}

// A holder whose children show on one scheme only; `fill` adds them before
// the holder decides.
template <typename Show, typename Fill>
void SchemeOnly(const char* name, GameObject* parent, Fill fill) {
  // The same size and origin as the screen, so moving a control into or out of a holder does not
  // shift it.
  GameObject* holder = Rect(name, parent, {0, 0}, UIRootLayout::kReference);
  fill(holder);
  holder->AddComponent<Show>();
}

// A sheet that did not load gives a null sprite, so the builders carry on and their sprite lists
// keep their length.
std::shared_ptr<eng::Sprite> SpriteOf(const std::shared_ptr<eng::SpriteSheet>& sheet, const std::string& name) {
  return sheet ? sheet->Find(name) : nullptr;
}

// ---- records ----

Qvn_PlayerData_ScoreItem* MakeRecordRow(GameObject* holder) {
  // One row serves both lists: it carries a score view and a spell card view on top of each other,
  // over one background. The list creates rows through this function, so a change here reaches
  // every row.
  constexpr Vec2 size{1000.0f, 96.0f};
  GameObject* go = Rect("item", holder, {0, 0}, size);
  auto* item = go->AddComponent<Qvn_PlayerData_ScoreItem>();
  GameObject* content = Rect("content", go, {0, 0}, size);
  // The layout group places `go`, while everything visible hangs one level lower under `content`.
  item->contentRoot = content->GetTransform();
  Flat(Rect("bg", content, {0, 0}, size), kRowBg);

  GameObject* score = Rect("scoreRoot", content, {0, 0}, size);
  auto& s = item->scoreComponents;
  s.lb_index = Label("lb_index", score, {-450, 0}, {80, 90}, 46, TextAnchor::MiddleCenter);
  // The name and the date below share x = -120 and a width of 580, so their left edges line up;
  // the offsets of 20 and -24 make them two lines of the row.
  s.lb_playerName = Label("lb_playerName", score, {-120, 20}, {580, 50}, 38, TextAnchor::MiddleLeft);
  s.lb_score = Label("lb_score", score, {320, 20}, {340, 50}, 42, TextAnchor::MiddleRight);
  s.lb_date = Label("lb_date", score, {-120, -24}, {580, 40}, 30, TextAnchor::MiddleLeft);
  s.lb_stageProgress = Label("lb_stageProgress", score, {400, -24}, {140, 40}, 30, TextAnchor::MiddleRight);
  item->scoreRoot = score;

  GameObject* spell = Rect("spellRoot", content, {0, 0}, size);
  auto& c = item->spellComponents;
  c.lb_index = Label("lb_index", spell, {-450, 0}, {80, 90}, 46, TextAnchor::MiddleCenter);
  // The spell name has a single line of its own, so it gets a box 90 high where the score view
  // splits the height in two.
  c.lb_spellName = Label("lb_spellName", spell, {-25, 0}, {770, 90}, 32, TextAnchor::MiddleLeft);
  c.lb_spellPlayInfo = Label("lb_spellPlayInfo", spell, {425, 0}, {150, 90}, 38, TextAnchor::MiddleRight);
  item->spellRoot = spell;
  // A new row starts as a score row; the list has to switch the two roots to show a spell card.
  spell->SetActive(false);
  return item;
}

// One statistic: its caption on the left of the cell, its value on the right.
eng::Text* Statistic(GameObject* bar, const char* caption, Vec2 pos) {
  // The caption and the value fill the same 470-wide box from opposite sides, so a long value
  // grows toward its caption. Only the value is returned, since the caption does not change.
  MakeUIText("caption", bar, pos, {470, 56}, caption, 34, TextAnchor::MiddleLeft, kCaption);
  return Label("value", bar, pos, {470, 56}, 40, TextAnchor::MiddleRight);
}

}  // namespace

// The returned controller is inactive but fully wired. The batch is declared first and so lives
// until every reference below has been assigned; keep new wiring inside this function, within its
// lifetime.
Qvn_PlayerDataMenuCtrl* BuildPlayerDataMenu(GameObject* titlePanel) {
  eng::ActivationBatch batch;
  // The character names come from the set-up sheet and the difficulty names from the play field's
  // sheet, so no pictures are kept for this screen alone.
  const auto setup = eng::Resources::Load<eng::SpriteSheet>("Sprites/UI/setup");
  const auto hud = eng::Resources::Load<eng::SpriteSheet>("Sprites/UI/hud");
  eng::CanvasGroup* group = nullptr;
  // The band at the top stays clear for the title's header.
  GameObject* go = Screen("Qvn_PlayerDataMenuCtrl", titlePanel, {0, -80}, {1080, 1760}, group);
  auto* menu = go->AddComponent<Qvn_PlayerDataMenuCtrl>();
  menu->rootCanvasGroup = group;

  // Character on the left, difficulty on the right, each between its arrows on the touch scheme.
  GameObject* nameBarGo = Rect("Qvn_PlayerData_PlaneNameBar", go, {0, 730}, {1080, 140});
  // The sprites are found by position: entry 0 is velda and entry 3 is wenla. A missing sprite
  // still adds a null entry, so the ones after it keep their index.
  auto* nameBar = nameBarGo->AddComponent<Qvn_PlayerData_PlaneNameBar>();
  for (const char* who : {"velda", "taskel", "pirell", "wenla"})
    nameBar->nameSprites.push_back(SpriteOf(setup, std::string("char_name_") + who));
  // Positional as well, from easy at 0 to extra at 4; a new rank belongs where its index puts it.
  for (const char* rank : {"rank_easy", "rank_normal", "rank_hard", "rank_lunatic", "rank_extra"})
    nameBar->rankSprites.push_back(SpriteOf(hud, rank));
  // The name and rank pictures stand at x = -290 and 290, the midpoints between the arrow pairs
  // that are added further down for touch.
  nameBar->img_name = Flat(Rect("img_name", nameBarGo, {-290, 0}, {280, 124}), Color::White());
  nameBar->img_rank = Flat(Rect("img_rank", nameBarGo, {290, 0}, {190, 73}), Color::White());

  GameObject* infoGo = Rect("Qvn_PlayerData_PlayInfoBar", go, {0, 585}, {1000, 130});
  Flat(infoGo, kBarBg);
  auto* info = infoGo->AddComponent<Qvn_PlayerData_PlayInfoBar>();
  // Four cells in two columns and two rows. The columns are 510 apart for boxes 470 wide, which
  // leaves a gap of 40; the rows are 60 apart for a height of 56, which leaves 4.
  info->lb_PlayCount = Statistic(infoGo, "Plays", {-255, 30});
  info->lb_PlayTime = Statistic(infoGo, "Play time", {-255, -30});
  info->lb_ClearCount = Statistic(infoGo, "All clears", {255, 30});
  info->lb_ClearCount_NoContinue = Statistic(infoGo, "No continue", {255, -30});

  GameObject* listGo = Rect("Qvn_PlayerData_ScoreList", go, {0, 0}, UIRootLayout::kReference);
  auto* list = listGo->AddComponent<Qvn_PlayerData_ScoreList>();
  // The height fits exactly ten rows: 10 * 96 for the rows and 9 * 6 for the gaps make 1014.
  // Changing the row height or the spacing means changing this too.
  GameObject* holder = Rect("itemHolder", listGo, {0, -2}, {1000, 1014});
  auto* layout = holder->AddComponent<eng::VerticalLayoutGroup>();
  layout->spacing = 6;
  layout->childAlignment = TextAnchor::UpperCenter;
  list->itemHolder = holder->GetTransform();
  // The list receives the function instead of finished rows and makes them itself under
  // itemHolder.
  list->itemPF = MakeRecordRow;
  list->topColor = Color(1.0f, 0.86f, 0.45f, 1.0f);  // the best score in gold, fading to white
  list->bottomColor = Color::White();
  menu->planeNameBar = nameBar;
  menu->playInfoBar = info;
  menu->scoreList = list;

  // Takes the selection while the screen is open, so that cancel reaches it; keys stay on it.
  GameObject* closeGo = Rect("btn_close_holder", go, {0, -2000}, {10, 10});
  MenuButton* close = MakeMenuButton(closeGo, "btn_close", "", {10, 10});
  // The pointer passes through it, so it can be reached only by selection.
  close->GetButton()->GetTargetGraphic()->raycastTarget = false;
  // A column of one gives the arrow keys no neighbour to move to, which leaves them free for
  // changing the character and the difficulty.
  LinkColumn({close});
  menu->btn_close = close;

  // Only a hint line: on the keyboard scheme the screen needs no visible buttons, since cancel
  // reaches the selected close control.
  SchemeOnly<UIKeyboardInputObjectShow>("keyboard_only", go, [](GameObject* keys) {
    MakeUIText("lb_keys", keys, {0, -640}, {1040, 60},
               "\u2190 \u2192 Character    \u2191 \u2193 Difficulty    Z Scores / Spell cards    X Back", 32,
               TextAnchor::MiddleCenter, kHint);
  });
  // The fill function runs at once and on either scheme, so the menu's button references are set
  // even where the holder stays hidden. That also makes it fine to capture `menu` by value.
  SchemeOnly<UIMobileInputObjectShow>("touch_only", go, [menu](GameObject* touch) {
    // The arrows stand 198 to either side of the picture they change: -488 and -92 around -290,
    // then 92 and 488 around 290. Their y of 730 repeats the name bar's, because they are children
    // of the holder and not of the bar.
    menu->btn_NameLeft = PlainButton("btn_NameLeft", touch, {-488, 730}, {100, 100}, "<", 60);
    menu->btn_NameRight = PlainButton("btn_NameRight", touch, {-92, 730}, {100, 100}, ">", 60);
    menu->btn_RankLeft = PlainButton("btn_RankLeft", touch, {92, 730}, {100, 100}, "<", 60);
    menu->btn_RankRight = PlainButton("btn_RankRight", touch, {488, 730}, {100, 100}, ">", 60);
    menu->btn_Switch = PlainButton("btn_Switch", touch, {0, -650}, {520, 100}, "Scores / Spell cards", 40);
    BackControl(touch);
  });

  // Switched off last, once the tree is complete; opening the screen is the title's part.
  go->SetActive(false);
  return menu;
}

// ---- the manual ----

namespace {

// The texts of one page. `tab` and `page` become object names, while `caption`, `heading` and
// `body` are what the player reads. The table below fills the fields by position, so their order
// matters. Its size is written out too: an entry too many does not compile, but one too few leaves
// a page of null pointers. Figures in the bodies are plain text that nothing here ties to the
// game's rules, so a change of a rule needs a change of the text.
struct ManualPage {
  const char* tab;
  const char* caption;
  const char* page;
  const char* heading;
  const char* body;
};

// clang-format off
const std::array<ManualPage, 6> kManual = {{
    {"btn_GameControl", "Controls", "content_GameControl", "Controls",
     "On a touch screen\n"
     "\u2022 Drag anywhere outside the round buttons to steer. The plane follows the movement of your finger, "
     "not its place, so you never hide the field under your hand.\n"
     "\u2022 Z shoots. Tap it once to keep firing and again to stop.\n"
     "\u2022 Shift focuses: a slower, finer flight and a tighter shot. It is a toggle too.\n"
     "\u2022 X lets a bomb go. Escape pauses.\n"
     "\u2022 In the menus a tap selects a button and a second tap presses it. Back steps back one screen.\n"
     "\n"
     "On a keyboard\n"
     "\u2022 The arrow keys fly. Hold Shift to focus.\n"
     "\u2022 Hold Z to shoot, press X for a bomb, Escape to pause. Hold Ctrl to hurry a dialogue along.\n"
     "\u2022 In the menus the arrows choose, Z confirms and X steps back.\n"
     "\n"
     "Only the small glowing core of your plane can be hit. Even after a hit there is a breath of time "
     "in which a bomb still saves you."},
    {"btn_Story", "Story", "content_Story", "Story",
     "The sun is down, and the wood beyond the village has gone far too quiet. The moon is hiding, the "
     "sky over the rooftops has lost its stars, and strange readings run all through the trees: someone "
     "is bending the starlight.\n"
     "\n"
     "Oyla keeps the wood at dusk. She gathers the stars the night lends her, has counted every last one "
     "of them, and sets her fireflies dancing around all who wander in. Few who join that dance see the "
     "morning.\n"
     "\n"
     "Four girls take to the night sky, each for her own reasons:\n"
     "\u2022 Velda, only passing through, who would like to see the wood try to keep her;\n"
     "\u2022 Taskel, who measures twice and flies once, and wants the sky given back to the people below;\n"
     "\u2022 Pirell, who thinks the fireflies are lovely and would dearly like to join the dance;\n"
     "\u2022 Wenla, who needs the moon's light, and means to end the night early, one crescent at a time.\n"
     "\n"
     "Six stages lie ahead, with a mistress of spell cards at the end of each, and beyond them a seventh "
     "for those who clear them all."},
    {"btn_GameInterface", "Screen", "content_GameInterface", "The screen",
     "The play field fills the top of the screen. The panel under it keeps count:\n"
     "\u2022 Hi-Score: the best score of this character on this difficulty. Score: this run's. Its last "
     "digit counts the continues you used.\n"
     "\u2022 Life: your planes in reserve. A part-drawn icon shows the fragments you hold toward the next "
     "one; five make a life.\n"
     "\u2022 Bomb: your bombs. Four fragments make a bomb.\n"
     "\u2022 Power: the strength of your shot, from 0.00 to 4.00.\n"
     "\u2022 Point: what a point item is worth when you catch it high up.\n"
     "\u2022 Graze: the bullets you have brushed past without being hit.\n"
     "\u2022 The gauge beside them fills with star points; see Stars.\n"
     "\n"
     "When a boss fights, its life bars and the time left for the attack show at the top of the field. "
     "A spell card shows its name in a banner, with how often you have captured it and how often you "
     "have met it."},
    {"btn_StarField", "Stars", "content_StarField", "The star field",
     "Most items you catch add star points to the gauge; a star shard adds a great many. When the "
     "gauge is full, a star field opens around your plane. Its colour is the colour of the last star "
     "shard you caught:\n"
     "\n"
     "\u2022 Red, for ten seconds: your shots strike a quarter harder.\n"
     "\u2022 Green, for seven seconds: a shield. The next hit, or your next press of the bomb key, is "
     "taken by the field instead; the bullets around you turn into items and no bomb is spent.\n"
     "\u2022 Blue, for ten seconds: every item on screen but the star shards flies to you as though you "
     "were above the line.\n"
     "\n"
     "A field that runs its whole time, or is still running when the stage is cleared, pays a bonus and "
     "raises your point multiplier. A field cut short by a hit, or spent as a shield, pays nothing.\n"
     "\n"
     "While a field runs, the gauge stays full and gathers nothing more."},
    {"btn_AboutItem", "Items", "content_AboutItem", "Items",
     "Enemies, bosses and erased bullets leave items behind. Touch them, or fly above the collection "
     "line in the upper part of the field and everything on screen comes to you.\n"
     "\n"
     "\u2022 Point item: score, the higher you catch it the more; above the line its full value.\n"
     "\u2022 Green point item: its full value wherever you catch it.\n"
     "\u2022 Power item: strengthens your shot. At full power each one is worth 51,200 points.\n"
     "\u2022 Bomb item: one more bomb.\n"
     "\u2022 Life item: one more life; with your lives full, a bomb instead.\n"
     "\u2022 Star shard: it changes colour as it falls, red, then green, then blue. Red gives a life "
     "fragment, green a bomb fragment, blue raises the point value by 5,000. Its colour also decides the "
     "next star field.\n"
     "\u2022 Small score items: what erased bullets become. They find you by themselves."},
    {"btn_AboutScore", "Score", "content_AboutScore", "Score",
     "\u2022 Every shot that strikes an enemy or a boss scores 10.\n"
     "\u2022 Catch point items high up the field, and above the line, for their full worth.\n"
     "\u2022 Capture a spell card: defeat it without being hit and without a bomb, and its bonus is yours. "
     "Outlasting a card to its time limit still pays half.\n"
     "\u2022 A star field that runs its whole time pays a bonus and raises the point multiplier.\n"
     "\u2022 Every cleared stage adds a clear bonus.\n"
     "\n"
     "A run with a top-ten score on its character and difficulty asks for your name at its end and "
     "keeps it on the records screen, with the date and how far you came. Runs that used a continue, "
     "practice runs and replays do not enter the table.\n"
     "\n"
     "The records screen also counts your plays, your time in the air and your clears, and lists every "
     "spell card you have met with how often you captured it."},
}};
// clang-format on

}  // namespace

// Tabs and pages are made from the same table in the same order, so tab i belongs to
// contentObjects[i]. A new page needs an entry in the table and room in the tab row.
Qvn_ManualMenuCtrl* BuildManualMenu(GameObject* titlePanel) {
  eng::ActivationBatch batch;
  eng::CanvasGroup* group = nullptr;
  // The backdrop reaches far beyond the layout on every side, so unlike the records screen this
  // one covers the title's header; hence the title line of its own.
  GameObject* go = Screen("Qvn_ManualMenuCtrl", titlePanel, {0, 0}, {8000, 8000}, group);
  MakeUIText("lb_title", go, {0, 850}, {1000, 100}, "Manual", 68, TextAnchor::MiddleCenter, kCaption);

  // The tabs in one row; left and right walk along it and stop at its ends.
  GameObject* tabRow = Rect("tabs", go, {0, 720}, {1056, 96});
  std::vector<MenuButton*> tabs;
  for (std::size_t i = 0; i < kManual.size(); ++i) {
    MenuButton* tab = MakeMenuButton(tabRow, kManual[i].tab, kManual[i].caption, {170, 90});
    // The button comes wrapped in a parent object, and it is the parent that gets moved. The
    // centres run from -440 to -440 + 176 * 5 = 440, so six tabs lie evenly about the middle. At a
    // width of 170 they leave gaps of 6, and six steps of 176 fill the row's 1056; a seventh tab
    // would need a smaller step and a new start.
    static_cast<eng::RectTransform*>(tab->GetTransform()->GetParent())
        ->SetAnchoredPosition({-440.0f + 176.0f * static_cast<float>(i), 0.0f});
    // Shrinks the caption to fit the narrow tab. It is found by its object name, and if there is
    // none the tab keeps its default look.
    if (eng::Transform* caption = tab->GetTransform()->Find("caption"))
      if (auto* text = caption->GetGameObject()->GetComponent<eng::Text>()) text->SetFontSize(34);
    tabs.push_back(tab);
  }
  // A second pass, because a tab's right neighbour does not exist yet while the tabs are being
  // made.
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    eng::Navigation nav;
    // Explicit mode follows only the links set here. The first tab has no left link and the last
    // no right one, so the selection stops there, and up and down lead nowhere.
    nav.mode = eng::Navigation::Mode::Explicit;
    if (i > 0) nav.selectOnLeft = tabs[i - 1]->GetButton();
    if (i + 1 < tabs.size()) nav.selectOnRight = tabs[i + 1]->GetButton();
    tabs[i]->GetButton()->navigation = nav;
  }

  auto* menu = go->AddComponent<Qvn_ManualMenuCtrl>();
  menu->canvasGroup = group;
  for (const ManualPage& p : kManual) {
    // The pages lie on top of each other in one place, which works because no more than one is
    // meant to be active.
    GameObject* page = Rect(p.page, go, {0, -90}, {1000, 1500});
    // The heading's centre is 680 above the body's. Half their heights, 40 and 630, take up 670 of
    // that, so 10 units stay free between them.
    MakeUIText("lb_heading", page, {0, 680}, {1000, 80}, p.heading, 54, TextAnchor::MiddleLeft, kHeading);
    eng::Text* body = MakeUIText("lb_body", page, {0, 0}, {1000, 1260}, p.body, 36, TextAnchor::UpperLeft, kBody);
    body->SetLineSpacing(1.1f);
    menu->contentObjects.emplace_back(page);
    // Every page starts hidden, so the controller must switch one on when the manual opens.
    page->SetActive(false);
  }

  // The arrows named here work through the links between the tabs, so this hint has to change
  // along with them.
  SchemeOnly<UIKeyboardInputObjectShow>("keyboard_only", go, [](GameObject* keys) {
    MakeUIText("lb_keys", keys, {0, -880}, {1040, 60}, "\u2190 \u2192 Pages    X Back", 34, TextAnchor::MiddleCenter,
               kHint);
  });
  SchemeOnly<UIMobileInputObjectShow>("touch_only", go, [](GameObject* touch) {
    // Shares its height with the Back control and is shifted right to clear it: Back ends at -390
    // + 100 = -290, and the hint begins at 140 - 350 = -210.
    MakeUIText("lb_hint", touch, {140, -830}, {700, 60}, "Tap a tab to turn the page", 34, TextAnchor::MiddleLeft,
               kHint);
    BackControl(touch);
  });

  go->SetActive(false);
  return menu;
}

}  // namespace qv
