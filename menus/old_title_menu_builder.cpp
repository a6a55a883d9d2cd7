// The older title set as a test scene lays it out: the five buttons on the
// right, the portrait on the left, the character cards sliding in from below
// with their panels, the stage bar, two option rows and an inert one.

#include <array>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "menus/menu_build_parts.h"
#include "menus/old_title_menu.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_root_builder.h"

namespace qv {

namespace {

using eng::GameObject;
using eng::Vec2;
using menu_parts::Flat;
using menu_parts::Label;
using menu_parts::Rect;

// Returns its argument so that the call can wrap Rect and the object is already off when
// components are added to it. The screens made this way stay hidden until something activates
// them.
GameObject* Inactive(GameObject* go) {
  go->SetActive(false);
  return go;
}

// The character's face from its portrait sheet, or the flat colour when it is missing.
eng::Image* Face(GameObject* go, const std::string& character, const eng::Color& flat) {
  // The flat image comes first, so the caller gets a usable image whether or not a sheet is found;
  // a sprite only replaces its look.
  eng::Image* img = Flat(go, flat);
  auto sheet = eng::Resources::Load<eng::SpriteSheet>("Sprites/Portraits/" + character);
  // A missing sheet and a sheet without the face end the same way, with a null face and the flat
  // colour kept. For "velda" the sprite looked up is "velda_normal".
  if (auto face = sheet ? sheet->Find(character + "_normal") : nullptr) {
    img->SetSprite(std::move(face));
    // White leaves the sprite's own colours unchanged, while the alpha still comes from the flat
    // colour: the title portrait passes 0.85 and stays slightly transparent with either look.
    img->SetColor({1.0f, 1.0f, 1.0f, flat.a});
  }
  return img;
}

// Stores the two ends of a glide, pos1 for hidden and pos2 for shown, and puts the object at the
// hidden end. Swapping the arguments would start the card on screen.
UIPositionSaver* Glide(GameObject* go, eng::Vec3 hidden, eng::Vec3 shown) {
  auto* saver = go->AddComponent<UIPositionSaver>();
  saver->pos1 = hidden;
  saver->pos2 = shown;
  go->GetTransform()->SetLocalPosition(hidden);
  return saver;
}

void BuildColumn(Panel_MainMenu* panel, GameObject* panelGo) {
  GameObject* column = Rect("MainMenuButtonCtrl", panelGo, {260, -200}, {420, 700});
  // The first string becomes the button's object name, by which code can look it up, and the
  // second is the caption. Captions can change freely; names cannot.
  static constexpr std::array<std::pair<const char*, const char*>, 5> kButtons = {{
      {"btn_gamestart", "Game Start"},
      {"btn_practice", "Practice"},
      {"btn_manual", "Manual"},
      {"btn_option", "Option"},
      {"btn_quit", "Quit"},
  }};
  std::vector<MenuButton*> buttons;
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    // Rows step down by 120 around the column's centre: 240, 120, 0, -120, -240. At a height of
    // 100 that leaves a gap of 20 between them.
    GameObject* row = Rect("row", column, {0, 240.0f - 120.0f * static_cast<float>(i)}, {420, 100});
    MenuButton* b = MakeMenuButton(row, kButtons[i].first, kButtons[i].second, {420, 100});
    // A marker for the cursor, parented to the button so that it moves with it. At -250 it lies 40
    // beyond half the button's width of 210.
    Rect("pos_cursor", b->GetGameObject(), {-250, 0}, {10, 10});
    buttons.push_back(b);
  }
  LinkColumn(buttons);
  auto* col = column->AddComponent<MainMenuButtonCtrl>();
  // The cursor is a child of the panel and not of the column, so moving the column's transform
  // does not carry it along.
  GameObject* cursorGo = Rect("select_cursor", panelGo, {0, 0}, {60, 60});
  auto* cursor = cursorGo->AddComponent<MainMenuSelectCursor>();
  cursor->img = Flat(Rect("img", cursorGo, {0, 0}, {60, 60}), menu_parts::kAmber);
  col->selectCursor = cursor;
  panel->menuButtonCtrl = col;
}

void BuildCharacterChoice(Panel_MainMenu* panel, GameObject* panelGo) {
  GameObject* go = Inactive(Rect("CharacterSelectMenuCtrl", panelGo, {0, 0}, UIRootLayout::kReference));
  auto* menu = go->AddComponent<CharacterSelectMenuCtrl>();
  menu->canvasGroup = go->AddComponent<eng::CanvasGroup>();
  static constexpr std::array<const char*, 4> kNames = {"Velda", "Taskel", "Pirell", "Wenla"};
  static constexpr std::array<eng::Color, 4> kTints = {
      {{0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.5f, 0.9f, 1}, {0.4f, 0.8f, 0.4f, 1}, {0.8f, 0.6f, 0.9f, 1}}};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    OldCharacterItem item;
    // The index is cast straight to the enum, so kNames and kTints have to stay in the order of
    // PlayerCharacter's values, starting at 0.
    item.planeType = static_cast<PlayerCharacter>(i);
    GameObject* card = Inactive(Rect("card", go, {0, 0}, {520, 720}));
    auto* character = card->AddComponent<CharacterSelect_Character>();
    std::string lower = kNames[i];
    // Lowers the first letter to form the sheet name, "Velda" to "velda". The arithmetic holds
    // only for an ASCII capital, so a new name in kNames must begin with one.
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    character->img_character = Face(card, lower, kTints[i]);
    Label("name", card, {0, -300}, {520, 80}, 64, eng::TextAnchor::MiddleCenter)->SetText(kNames[i]);
    // The card rises from below and its panel comes in from the right. With centred pivots the
    // shown card covers x -440 to 80 and the panel 80 to 520, so they meet without overlapping; a
    // change of width or position on one side needs a matching change on the other.
    Glide(card, {0, -900, 0}, {-180, 120, 0});
    item.character = character;
    GameObject* infoGo = Inactive(Rect("info", go, {0, 0}, {440, 600}));
    auto* info = infoGo->AddComponent<CharacterSelect_CharacterInfo>();
    info->canvasGroup = infoGo->AddComponent<eng::CanvasGroup>();
    Flat(infoGo, menu_parts::kButtonBg);
    Label("text", infoGo, {0, 0}, {400, 560}, 44, eng::TextAnchor::MiddleCenter)
        ->SetText(i == 0 ? std::string("Ready") : std::string("Not ready yet"));
    Glide(infoGo, {700, 120, 0}, {300, 120, 0});
    item.characterInfo = info;
    menu->characterItems.push_back(item);
  }
  GameObject* okRow = Rect("okRow", go, {0, -620}, {360, 110});
  menu->btn_OkAndCancel = MakeMenuButton(okRow, "btn_OkAndCancel", "OK", {360, 110});
  // Left and right browse the cards, not the buttons.
  LinkColumn({menu->btn_OkAndCancel.Get()});
  panel->characterSelectMenuCtrl = menu;
}

void BuildStageChoice(Panel_MainMenu* panel, GameObject* panelGo) {
  GameObject* go = Inactive(Rect("StageSelectMenuCtrl", panelGo, {0, 0}, {900, 1100}));
  auto* menu = go->AddComponent<StageSelectMenuCtrl>();
  // The bar and the button holder are siblings, so the bar can be resized and the buttons faded
  // without either affecting the other.
  menu->bgImg = Flat(Rect("bar", go, {0, 0}, {900, 1100}), {0.05f, 0.06f, 0.14f, 0.92f});
  GameObject* buttons = Rect("buttons", go, {0, 0}, {900, 1100});
  menu->btnsCanvasGroup = buttons->AddComponent<eng::CanvasGroup>();
  std::vector<MenuButton*> column;
  for (int i = 0; i < 7; ++i) {
    // Seven rows from 420 down to -360 in steps of 130. Names and captions count from 1, so i = 0
    // gives "btn_stage1" and "Stage 1".
    GameObject* row = Rect("row", buttons, {0, 420.0f - 130.0f * static_cast<float>(i)}, {600, 110});
    column.push_back(
        MakeMenuButton(row, "btn_stage" + std::to_string(i + 1), "Stage " + std::to_string(i + 1), {600, 110}));
  }
  LinkColumn(column);
  panel->stageSelectMenuCtrl = menu;
}

void BuildOptions(Panel_MainMenu* panel, GameObject* panelGo) {
  GameObject* go = Inactive(Rect("OptionMenuCtrl", panelGo, {0, 0}, UIRootLayout::kReference));
  // The menu component sits on the full-size outer object and only this inner root is moved and
  // faded, so both can change while the outer object stays in place.
  GameObject* root = Rect("root", go, {0, 0}, {900, 700});
  Flat(root, {0.05f, 0.06f, 0.14f, 0.92f});
  auto* menu = go->AddComponent<OptionMenuCtrl>();
  menu->root = root->GetTransform();
  menu->rootCanvasGroup = root->AddComponent<eng::CanvasGroup>();
  menu->posX_Hide = 1100.0f;
  menu->posX_Show = 0.0f;
  std::vector<MenuButton*> column;
  // Besides making the row, this appends its button to column, so the order of the calls is the
  // order in which LinkColumn receives the buttons.
  auto rowOf = [&](const char* name, const char* caption, float y) {
    GameObject* row = Rect(name, root, {0, y}, {860, 110});
    column.push_back(MakeMenuButton(row, std::string("btn_") + name, caption, {400, 100}));
    return row;
  };
  auto arrowPos = [](GameObject* row, float x) { return Rect("pos", row, {x, 0}, {10, 10})->GetTransform(); };

  GameObject* bgm = rowOf("BGMVolume", "Music", 200);
  auto* volume = bgm->AddComponent<OptionMenu_BGMVolume>();
  volume->lb_Volume = Label("lb_Volume", bgm, {300, 0}, {160, 100}, 52, eng::TextAnchor::MiddleCenter);
  // The markers stand 100 to each side of the value's centre at 300, which is 20 outside the
  // label's half width of 80. The screen row uses 150 for its wider label, again 20 outside.
  volume->pos_leftArrow = arrowPos(bgm, 200);
  volume->pos_rightArrow = arrowPos(bgm, 400);

  GameObject* screen = rowOf("FullScreen", "Screen", 40);
  auto* mode = screen->AddComponent<OptionMenu_FullScreen>();
  // The three labels lie on the same spot, so no more than one should be active at a time. The row
  // gets refs to the objects and not the texts because it is the objects that are switched on and
  // off.
  auto modeLabel = [&](const char* name, const char* text) {
    eng::Text* t = Label(name, screen, {300, 0}, {260, 100}, 40, eng::TextAnchor::MiddleCenter);
    t->SetText(text);
    return eng::Ref<GameObject>(t->GetGameObject());
  };
  mode->item_Windowed = modeLabel("item_Windowed", "Window");
  mode->item_MaxWindowed = modeLabel("item_MaxWindowed", "Maximised");
  mode->item_TrueFullScreen = modeLabel("item_TrueFullScreen", "Full screen");
  mode->pos_leftArrow = arrowPos(screen, 150);
  mode->pos_rightArrow = arrowPos(screen, 450);

  GameObject* resolution = rowOf("Resolution", "Resolution", -120);
  auto* res = resolution->AddComponent<OptionMenu_Resolution>();
  res->lb_Resolution = Label("lb_Resolution", resolution, {300, 0}, {260, 100}, 40, eng::TextAnchor::MiddleCenter);

  // Left and right change the focused row's value.
  LinkColumn(column);

  // Parented to the root and not to a row, since the rows share it, and it still travels with the
  // root's slide. Both arrows start at the same point until SetPositions places them.
  GameObject* arrowGo = Inactive(Rect("OptionMenuArrow", root, {0, 0}, {10, 10}));
  auto* arrow = arrowGo->AddComponent<OptionMenuArrow>();
  arrow->arrow_left = Flat(Rect("arrow_left", arrowGo, {0, 0}, {30, 50}), menu_parts::kAmber);
  arrow->arrow_right = Flat(Rect("arrow_right", arrowGo, {0, 0}, {30, 50}), menu_parts::kAmber);
  menu->menuArrow = arrow;
  panel->optionMenuCtrl = menu;
}

}  // namespace

Panel_MainMenu* BuildOldTitlePanels(GameObject* layer) {
  // Lives until the function returns, so building the tree, wiring the refs and turning the panel
  // off all happen within its scope.
  eng::ActivationBatch batch;
  GameObject* panelGo = MakeUIRect("Panel_MainMenu", layer)->GetGameObject();
  Flat(panelGo, {0.08f, 0.05f, 0.12f, 1.0f});
  GameObject* bgGo = Inactive(Rect("MainMenuBg", panelGo, {0, 0}, UIRootLayout::kReference));
  Flat(bgGo, {0.02f, 0.02f, 0.06f, 1.0f});
  auto* bg = bgGo->AddComponent<MainMenuBg>();
  bg->canvasGroup = bgGo->AddComponent<eng::CanvasGroup>();
  GameObject* portraitGo = Rect("MainMenuPortrait", panelGo, {-260, 0}, {480, 900});
  auto* portrait = portraitGo->AddComponent<MainMenuPortrait>();
  portrait->img_portrait = Face(portraitGo, "velda", {0.9f, 0.3f, 0.3f, 0.85f});

  auto* panel = panelGo->AddComponent<Panel_MainMenu>();
  panel->mainMenuBg = bg;
  panel->mainMenuPortrait = portrait;
  BuildColumn(panel, panelGo);

  GameObject* manualGo = Inactive(Rect("ManualMenuCtrl", panelGo, {0, 0}, UIRootLayout::kReference));
  Flat(manualGo, {0.05f, 0.06f, 0.14f, 0.95f});
  Label("text", manualGo, {0, 200}, {900, 800}, 48, eng::TextAnchor::MiddleCenter)
      ->SetText("Move with the pad, shoot, and bomb when cornered.");
  auto* manual = manualGo->AddComponent<ManualMenuCtrl>();
  manual->btn_cancel =
      MakeMenuButton(Rect("cancelRow", manualGo, {0, -700}, {360, 110}), "btn_cancel", "Back", {360, 110});
  LinkColumn({manual->btn_cancel.Get()});
  panel->manualMenuCtrl = manual;

  BuildCharacterChoice(panel, panelGo);
  BuildStageChoice(panel, panelGo);
  BuildOptions(panel, panelGo);

  // Created after the other screens, which makes it the last child of the panel. A screen added
  // later in this function would come after the mask in sibling order.
  GameObject* maskGo = Inactive(Rect("topBlackMask", panelGo, {0, 0}, UIRootLayout::kReference));
  panel->topBlackMask = Flat(maskGo, eng::Color::Black());
  panelGo->SetActive(false);
  return panel;
}

}  // namespace qv
