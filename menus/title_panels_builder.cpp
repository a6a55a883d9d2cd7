#include "menus/title_panels_builder.h"

#include <array>
#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "menus/character_select_menu.h"
#include "menus/info_screens_builder.h"
#include "menus/manual_menu.h"
#include "menus/option_menu.h"
#include "menus/player_data_menu.h"
#include "menus/rank_select_menu.h"
#include "menus/replay_menu.h"
#include "menus/stage_select_menu.h"
#include "menus/title_menu.h"
#include "menus/title_menu_parts.h"
#include "menus/ui_event_helper.h"
#include "menus/ui_event_posters.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_root_builder.h"

namespace qv {

namespace {

using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;

GameObject* Place(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
  GameObject* go = GameObject::CreateWithTransform<RectTransform>(name);
  auto* rt = static_cast<RectTransform*>(go->GetTransform());
  rt->SetParent(parent->GetTransform(), false);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return go;
}

eng::Image* Picture(const char* name, GameObject* parent, Vec2 pos, Vec2 size,
                    const std::shared_ptr<eng::SpriteSheet>& sheet, const char* sprite, eng::Color flat) {
  auto* img = Place(name, parent, pos, size)->AddComponent<eng::Image>();
  img->raycastTarget = false;
  if (auto s = sheet ? sheet->Find(sprite) : nullptr) {
    img->SetSprite(std::move(s));
  } else {
    img->SetColor(flat);
  }
  return img;
}

// A picture that only a later screen shows (the set-up background, the other
// characters' cards): its decoded copy goes at once, and its first draw reads
// the file again. Held through the build, they made the boot's peak.
void ReadWhenShown(const std::shared_ptr<eng::Texture>& texture) {
  if (texture) texture->Evict();
}

// What the information panel says of each character, in carousel order.
struct CharacterText {
  const char* sheet;
  const char* name;
  const char* shot;
  const char* bombs;
  eng::Color color;
};
constexpr std::array<CharacterText, 4> kCharacters = {{
    {"velda",
     "Velda",
     "Talismans; homing amulets, needles when focused",
     "Quenrath circle / Yin-Yang orb (focused)",
     {1.0f, 0.55f, 0.55f, 1.0f}},
    {"taskel", "Taskel", "Needles with four forward beams", "Kelvorax beam", {0.55f, 0.75f, 1.0f, 1.0f}},
    {"pirell", "Pirell", "Leaves with seed missiles", "Blooming circle", {0.6f, 1.0f, 0.6f, 1.0f}},
    {"wenla", "Wenla", "Crescent blades with star fans", "Border of stars", {0.85f, 0.65f, 1.0f, 1.0f}},
}};

// The touch scheme's way back and through the carousel without a keyboard:
// bottom left, clear of the cards and the OK button.
constexpr Vec2 kBackPos{-390.0f, -830.0f};
constexpr Vec2 kSmallButton{200.0f, 96.0f};
constexpr float kArrowX = 420.0f;  // beside the card, which is 600 wide
constexpr float kArrowY = 330.0f;  // the card's middle
const eng::Color kCaption{0.96f, 0.93f, 0.86f, 1.0f};

}  // namespace

eng::Image* SmallButtonImage(GameObject* go, const std::shared_ptr<eng::SpriteSheet>& menus) {
  auto* img = go->AddComponent<eng::Image>();
  img->raycastTarget = true;
  if (auto s = menus ? menus->Find("button_small") : nullptr) {
    img->SetSprite(std::move(s));
  } else {
    img->SetColor({0.1f, 0.13f, 0.28f, 0.9f});
  }
  return img;
}

// A holder whose children show on the touch scheme only (the keyboard has X
// and the arrows). `fill` adds the children before the holder decides.
template <typename Fill>
void TouchSchemeOnly(GameObject* parent, Fill fill) {
  GameObject* holder = Place("touch_only", parent, {0, 0}, UIRootLayout::kReference);
  fill(holder);
  holder->AddComponent<UIMobileInputObjectShow>();
}

// Posts cancel to the selected control, as X does: one screen back. It never
// takes the selection itself, so the cancel reaches the screen's own control.
void BackControl(GameObject* holder, const std::shared_ptr<eng::SpriteSheet>& menus) {
  GameObject* go = Place("btn_back", holder, kBackPos, kSmallButton);
  eng::Image* img = SmallButtonImage(go, menus);
  auto* button = go->AddComponent<eng::Button>();
  button->SetTargetGraphic(img);
  button->navigation.mode = eng::Navigation::Mode::None;
  go->AddComponent<UIButtonEventPoster>()->eventType = UIButtonEventPoster::EventType::Cancel;
  MakeUIText("caption", go, {0, 0}, kSmallButton, "Back", 46.0f, eng::TextAnchor::MiddleCenter, kCaption);
}

namespace {

// Holds a virtual arrow while pressed, which the carousel reads as the keys.
void ArrowControl(GameObject* holder, const char* name, UIKeyEventPoster::KeyType key, float x, const char* caption,
                  const std::shared_ptr<eng::SpriteSheet>& menus) {
  GameObject* go = Place(name, holder, {x, kArrowY}, kSmallButton);
  SmallButtonImage(go, menus);
  auto* poster = go->AddComponent<UIKeyEventPoster>();
  poster->keyType = key;
  poster->useColorTransition = true;
  poster->pressdColor = {0.6f, 0.6f, 0.6f, 1.0f};
  MakeUIText("caption", go, {0, 0}, kSmallButton, caption, 64.0f, eng::TextAnchor::MiddleCenter, kCaption);
}

// A difficulty menu: buttons stacked in a root that slides the chosen one to the centre.
template <typename Menu>
Menu* BuildRankMenu(const char* name, GameObject* parent, const std::vector<std::pair<const char*, const char*>>& cards,
                    const std::shared_ptr<eng::SpriteSheet>& setup, const std::shared_ptr<eng::SpriteSheet>& menus) {
  GameObject* go = Place(name, parent, {0, 0}, UIRootLayout::kReference);
  auto* group = go->AddComponent<eng::CanvasGroup>();
  GameObject* root = Place("root", go, {0, 0}, {640, 1000});
  auto* list = root->AddComponent<UIPositionListSaver>();
  const int n = static_cast<int>(cards.size());
  std::vector<MenuButton*> column;
  for (int i = 0; i < n; ++i) {
    const float y = 330.0f - 220.0f * static_cast<float>(i);
    GameObject* slot =
        Place((std::string("slot_") + cards[static_cast<std::size_t>(i)].first).c_str(), root, {0, y}, {640, 200});
    MenuButton* b = MakeMenuButton(slot, cards[static_cast<std::size_t>(i)].first, "", {640, 200});
    if (auto s = setup ? setup->Find(cards[static_cast<std::size_t>(i)].second) : nullptr)
      b->GetGameObject()->GetComponent<eng::Image>()->SetSprite(std::move(s));
    auto* saver = b->GetGameObject()->AddComponent<UIPositionSaver>();
    saver->pos1 = {-900, 0, 0};
    saver->pos2 = {900, 0, 0};
    column.push_back(b);
  }
  // Easy at the top, Lunatic at the foot; nothing beyond either end.
  LinkColumn(column);
  TouchSchemeOnly(go, [&](GameObject* holder) { BackControl(holder, menus); });
  // Lunatic's slot first: the root moves so the chosen card sits at the centre.
  for (int slot = 0; slot < 4; ++slot) {
    const int row = n == 1 ? 0 : 3 - slot;
    list->posList.push_back({0, -(330.0f - 220.0f * static_cast<float>(row)) + 100.0f, 0});
  }
  auto* menu = go->AddComponent<Menu>();
  menu->root = root->GetTransform();
  menu->positionListSaver = list;
  menu->canvasGroup = group;
  go->SetActive(false);
  return menu;
}

}  // namespace

Qvn_Panel_MainMenu* BuildTitlePanels(GameObject* titleLayer) {
  using L = UIRootLayout;
  eng::ActivationBatch batch;
  const auto menus = eng::Resources::Load<eng::SpriteSheet>("Sprites/UI/menus");
  const auto setup = eng::Resources::Load<eng::SpriteSheet>("Sprites/UI/setup");
  GameObject* panelGo = MakeUIRect("Qvn_Panel_MainMenu", titleLayer)->GetGameObject();
  auto* bg = panelGo->AddComponent<eng::Image>();
  if (auto night = eng::Resources::Load<eng::Sprite>("Sprites/Backgrounds/title_bg")) {
    bg->SetSprite(std::move(night));
  } else {
    bg->SetColor({0.06f, 0.05f, 0.16f, 1.0f});
  }

  Picture("title_logo", panelGo, {0, 620}, {940, 250}, setup, "title_logo", {0.9f, 0.8f, 1.0f, 1.0f});

  // The set-up background: fades in over the title and its logo, glides to the chosen difficulty's band.
  GameObject* setupGo = Place("Qvn_MainMenuBg", panelGo, {0, 0}, L::kReference);
  GameObject* setupRoot = Place("bgRoot", setupGo, {0, 0}, {1080, 2400});
  auto* setupImg = setupRoot->AddComponent<eng::Image>();
  setupImg->raycastTarget = false;
  if (auto s = eng::Resources::Load<eng::Sprite>("Sprites/Backgrounds/setup_bg")) {
    ReadWhenShown(s->GetTexture());
    setupImg->SetSprite(std::move(s));
  }
  auto* setupScale = setupRoot->AddComponent<UIScaleSaver>();
  setupScale->scale1 = eng::Vec3(1.15f);
  setupScale->scale2 = eng::Vec3(1.0f);
  auto* setupSlots = setupRoot->AddComponent<UIPositionListSaver>();
  setupSlots->posList = {{0, 240, 0}, {0, 80, 0}, {0, -80, 0}, {0, -240, 0}};  // Easy's band at the bottom
  auto* setupBg = setupGo->AddComponent<Qvn_MainMenuBg>();
  setupBg->bgImage = setupImg;
  setupBg->bgRoot = setupRoot->GetTransform();
  setupGo->SetActive(false);

  // The portrait enters from the right, behind the column.
  const auto veldaFaces = eng::Resources::Load<eng::SpriteSheet>("Sprites/Portraits/velda");
  GameObject* portraitGo = Place("Qvn_MainMenuPortrait", panelGo, {300, -560}, {480, 720});
  auto* portraitImg = portraitGo->AddComponent<eng::Image>();
  portraitImg->raycastTarget = false;
  if (auto face = veldaFaces ? veldaFaces->Find("velda_normal") : nullptr) portraitImg->SetSprite(std::move(face));
  auto* portraitPos = portraitGo->AddComponent<UIPositionSaver>();
  portraitPos->pos1 = {560, -560, 0};
  portraitPos->pos2 = {300, -560, 0};
  auto* portrait = portraitGo->AddComponent<Qvn_MainMenuPortrait>();
  portrait->img_portrait = portraitImg;
  portraitGo->SetActive(false);

  // The header above the set-up screens: one item per screen, gliding in from the left.
  GameObject* headerGo = Place("Qvn_MenuTitleCtrl", panelGo, {0, 0}, L::kReference);
  auto* header = headerGo->AddComponent<Qvn_MenuTitleCtrl>();
  struct HeaderItem {
    const char* sprite;
    float width;
    eng::Ref<Qvn_MenuTitleItem> Qvn_MenuTitleCtrl::*slot;
  };
  static constexpr std::array<HeaderItem, 4> kHeader = {{
      {"header_rank_select", 565, &Qvn_MenuTitleCtrl::item_RankSelect},
      {"header_player_select", 590, &Qvn_MenuTitleCtrl::item_PlayerSelect},
      {"header_stage_select", 438, &Qvn_MenuTitleCtrl::item_StageSelect},
      {"header_player_data", 419, &Qvn_MenuTitleCtrl::item_PlayerData},
  }};
  for (const HeaderItem& h : kHeader) {
    const float x = -L::kReference.x * 0.5f + 40.0f + h.width * 0.5f;
    eng::Image* img = Picture(h.sprite, headerGo, {x, 860}, {h.width, 101}, menus, h.sprite, {1, 1, 1, 1});
    auto* pos = img->GetGameObject()->AddComponent<UIPositionSaver>();
    pos->pos1 = {x - 1200.0f, 860, 0};
    pos->pos2 = {x, 860, 0};
    img->GetTransform()->SetLocalPosition(pos->pos1);
    header->*h.slot = img->GetGameObject()->AddComponent<Qvn_MenuTitleItem>();
    img->GetGameObject()->SetActive(false);
  }

  // The column: one slot per button, the button parked at the hidden offset until it slides in.
  GameObject* column = Place("Qvn_MainMenuButtonCtrl", panelGo, {-160, -120}, {560, 900});
  auto* col = column->AddComponent<Qvn_MainMenuButtonCtrl>();
  col->hiddenOffset = {-1100.0f, 90.0f};  // parked off the left edge: the column sits in the middle
  static constexpr std::array<std::pair<const char*, const char*>, 8> kButtons = {{
      {"btn_gamestart", "Game Start"},
      {"btn_extrastart", "Extra Start"},
      {"btn_practice", "Practice"},
      {"btn_replay", "Replay"},
      {"btn_playerdata", "Player Data"},
      {"btn_manual", "Manual"},
      {"btn_option", "Option"},
      {"btn_quit", "Quit"},
  }};
  std::vector<MenuButton*> titleButtons;
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    GameObject* row = Place("row", column, {0, 385.0f - 110.0f * static_cast<float>(i)}, {560, 96});
    MenuButton* b = MakeMenuButton(row, kButtons[i].first, kButtons[i].second, {560, 96});
    Place("pos_cursor", b->GetGameObject(), {-320, 0}, {10, 10});
    titleButtons.push_back(b);
  }
  // Parked while another screen is open: only the column's own keys reach it.
  LinkColumn(titleButtons);
  GameObject* cursorGo = Place("select_cursor", panelGo, {0, 0}, {80, 72});
  auto* cursor = cursorGo->AddComponent<MainMenuSelectCursor>();
  cursor->img = Picture("img", cursorGo, {0, 0}, {80, 72}, menus, "cursor", {1, 0.9f, 0.4f, 1});
  col->selectCursor = cursor;

  auto* rank = BuildRankMenu<Qvn_RankSelectMenuCtrl>("Qvn_RankSelectMenuCtrl", panelGo,
                                                     {{"Easy", "rank_card_easy"},
                                                      {"Normal", "rank_card_normal"},
                                                      {"Hard", "rank_card_hard"},
                                                      {"Lunatic", "rank_card_lunatic"}},
                                                     setup, menus);
  auto* extra = BuildRankMenu<Qvn_RankExtraSelectMenuCtrl>("Qvn_RankExtraSelectMenuCtrl", panelGo,
                                                           {{"Extra", "rank_card_extra"}}, setup, menus);

  // The carousel: a swipe area over the cards, four cards with their panels, OK at the bottom.
  GameObject* carouselGo = Place("Qvn_CharacterSelectMenuCtrl", panelGo, {0, 0}, L::kReference);
  auto* carouselGroup = carouselGo->AddComponent<eng::CanvasGroup>();
  GameObject* swipeGo = Place("swipe", carouselGo, {0, 100}, {1080, 1400});
  swipeGo->AddComponent<eng::Image>()->SetColor(eng::Color::Clear());
  auto* swipe = swipeGo->AddComponent<UIDragEventListener>();
  auto* carousel = carouselGo->AddComponent<Qvn_CharacterSelectMenuCtrl>();
  const auto card = eng::Resources::Load<eng::Sprite>("Sprites/UI/char_card");
  if (card) ReadWhenShown(card->GetTexture());
  for (std::size_t i = 0; i < kCharacters.size(); ++i) {
    const CharacterText& who = kCharacters[i];
    CharacterItem item;
    item.planeType = static_cast<PlayerCharacter>(i);
    // The card: its frame and name fade with the portrait on top of them.
    GameObject* cardGo = Place("card", carouselGo, {0, 330}, {600, 860});
    GameObject* frameGo = Place("frame", cardGo, {0, 0}, {600, 860});
    auto* frameGroup = frameGo->AddComponent<eng::CanvasGroup>();
    auto* frameImg = frameGo->AddComponent<eng::Image>();
    if (card) frameImg->SetSprite(card);
    frameImg->raycastTarget = false;
    Picture("name", frameGo, {0, -362}, {480, 125}, setup, (std::string("char_name_") + who.sheet).c_str(), who.color);
    const auto faces = eng::Resources::Load<eng::SpriteSheet>(std::string("Sprites/Portraits/") + who.sheet);
    if (faces && faces != veldaFaces) ReadWhenShown(faces->GetTexture());  // the title's portrait shows the first
    eng::Image* face = Picture("img_character", cardGo, {0, 62}, {480, 720}, faces,
                               (std::string(who.sheet) + "_normal").c_str(), {1, 1, 1, 1});
    auto* c = cardGo->AddComponent<Qvn_CharacterSelect_Character>();
    c->img_character = face;
    c->cardGroup = frameGroup;
    auto* cs = cardGo->AddComponent<UIPositionSaver>();
    cs->pos1 = {-1100, 330, 0};
    cs->pos2 = {0, 330, 0};
    GameObject* infoGo = Place("info", carouselGo, {0, -330}, {960, 360});
    Picture("panel", infoGo, {0, 0}, {960, 360}, setup, "char_info_panel", {0.1f, 0.1f, 0.25f, 0.9f});
    const eng::Color ivory{0.96f, 0.93f, 0.86f, 1.0f};
    MakeUIText("lb_name", infoGo, {0, 110}, {880, 90}, who.name, 68.0f, eng::TextAnchor::MiddleLeft, who.color);
    MakeUIText("lb_shot", infoGo, {0, 10}, {880, 80}, std::string("Shot: ") + who.shot, 38.0f,
               eng::TextAnchor::MiddleLeft, ivory);
    MakeUIText("lb_bombs", infoGo, {0, -80}, {880, 80}, std::string("Bombs: ") + who.bombs, 38.0f,
               eng::TextAnchor::MiddleLeft, ivory);
    auto* shot = infoGo->AddComponent<eng::CanvasGroup>();
    auto* ci = infoGo->AddComponent<Qvn_CharacterSelect_CharacterInfo>();
    ci->canvasGroup = shot;
    auto* is = infoGo->AddComponent<UIPositionSaver>();
    is->pos1 = {1100, -330, 0};
    is->pos2 = {0, -330, 0};
    item.character = c;
    item.characterInfo = ci;
    carousel->characterItems.push_back(item);
    cardGo->SetActive(false);
    infoGo->SetActive(false);
  }
  GameObject* okRow = Place("ok", carouselGo, {0, -700}, {360, 110});
  MenuButton* ok = MakeMenuButton(okRow, "btn_ok", "OK", {360, 110});
  // The keys browse through the menu input, not by moving the selection.
  LinkColumn({ok});
  TouchSchemeOnly(carouselGo, [&](GameObject* holder) {
    ArrowControl(holder, "btn_left", UIKeyEventPoster::KeyType::Left, -kArrowX, "<", menus);
    ArrowControl(holder, "btn_right", UIKeyEventPoster::KeyType::Right, kArrowX, ">", menus);
    BackControl(holder, menus);
  });
  carousel->dragEventListener = swipe;
  carousel->okBtnObj = okRow;
  carousel->btn_OkAndCancel = ok;
  carousel->canvasGroup = carouselGroup;
  carouselGo->SetActive(false);
  Qvn_StageSelectMenuCtrl* stages = BuildStageSelectMenu(panelGo);

  Qvn_PlayerDataMenuCtrl* records = BuildPlayerDataMenu(panelGo);
  Qvn_ManualMenuCtrl* manual = BuildManualMenu(panelGo);

  Qvn_OptionMenuCtrl* options = BuildOptionMenu(panelGo);

  Qvn_ReplayMenuCtrl* replayMenu = BuildReplayMenu(panelGo);

  GameObject* maskGo = Place("topBlackMask", panelGo, {0, 0}, L::kReference);
  auto* mask = maskGo->AddComponent<eng::Image>();
  mask->SetColor(eng::Color::Black());
  maskGo->SetActive(false);

  auto* panel = panelGo->AddComponent<Qvn_Panel_MainMenu>();
  panel->mainMenuBg = setupBg;
  panel->mainMenuPortrait = portrait;
  panel->menuTitleCtrl = header;
  panel->menuButtonCtrl = col;
  panel->rankSelectMenuCtrl = rank;
  panel->rankExtraSelectMenuCtrl = extra;
  panel->characterSelectMenuCtrl = carousel;
  panel->stageSelectMenuCtrl = stages;
  panel->playerDataMenuCtrl = records;
  panel->manualMenuCtrl = manual;
  panel->optionMenuCtrl = options;
  panel->replayMenuCtrl = replayMenu;
  panel->topBlackMask = mask;
  panelGo->SetActive(false);
  return panel;
}

}  // namespace qv
