/*
 * Builds the whole UI tree in code: camera, canvas, event system, layers, HUD, menus, loading
 * panels and touch mask. Small helpers make one rect, image or text each, and the larger builders
 * combine them and store the results in the fields of the panel components. BuildUIRoot runs the
 * steps in order; siblings made later draw over earlier ones, and the panel manager is added last
 * because it scans the finished tree for panels. Panels, menus and other parts that start hidden
 * are switched off once their children are in place.
 */
#include "presentation/ui_root_builder.h"

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_pass.h"
#include "presentation/boss_bar_builder.h"
#include "presentation/hud.h"
#include "presentation/loading_panels.h"
#include "presentation/menu_widgets.h"
#include "presentation/pause_menus.h"
#include "presentation/star_gauge.h"
#include "presentation/ui_camera.h"
#include "presentation/ui_mgr.h"

namespace qv {

namespace {

using eng::Color;
using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;

// Placeholder palette until the HUD art lands.
const Color kBand{0.07f, 0.08f, 0.16f, 1.0f};
const Color kLabel{0.72f, 0.80f, 1.0f, 1.0f};
const Color kValue{1.0f, 1.0f, 1.0f, 1.0f};
const Color kLife{1.0f, 0.45f, 0.62f, 1.0f};
const Color kBomb{0.45f, 1.0f, 0.55f, 1.0f};
const Color kCellEmpty{0.25f, 0.27f, 0.38f, 1.0f};
const Color kCellFull{1.0f, 0.85f, 0.3f, 1.0f};
const Color kButton{0.16f, 0.2f, 0.42f, 1.0f};
const Color kDim{0.0f, 0.0f, 0.0f, 0.55f};

// Keeps the portrait column whole: match the width on narrow screens, the
// height on wide ones.
class ExpandCanvasScaler : public eng::Behaviour {
 protected:
  void Update() override {
    auto* scaler = GetGameObject()->GetComponent<eng::CanvasScaler>();
    if (!scaler) return;
    // At least one pixel each way, so a minimised window does not divide by zero.
    const Vec2 screen = glm::max(eng::UIScreenSize(), Vec2(1.0f));
    const Vec2 ref = scaler->referenceResolution;
    // Worked out again each frame, so a resized window is followed. With a 1080 by 1920 reference
    // (0.56), a 1920 by 1080 screen (1.78) is wider and matches the height; a 1080 by 2400 one
    // (0.45) matches the width.
    scaler->matchWidthOrHeight = screen.x / screen.y > ref.x / ref.y ? 1.0f : 0.0f;
  }
};

RectTransform* Rect(const char* name, GameObject* parent, Vec2 anchored, Vec2 size, Vec2 anchor = {0.5f, 0.5f},
                    Vec2 pivot = {0.5f, 0.5f}) {
  GameObject* go = GameObject::CreateWithTransform<RectTransform>(name);
  auto* rt = static_cast<RectTransform*>(go->GetTransform());
  rt->SetParent(parent->GetTransform(), false);
  // Both anchors are the same point, which makes the size delta the rect's real size. The anchored
  // position is the offset from that point on the parent to this rect's pivot, so the same numbers
  // land elsewhere with another anchor or pivot.
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(anchored);
  return rt;
}

eng::Image* AddImage(GameObject* go, const Color& color) {
  auto* img = go->AddComponent<eng::Image>();
  img->SetColor(color);
  // Pictures let touches through by default, so decoration does not cover a button. Callers that
  // need touches, such as MakeMenuButton and LoadingPanel, switch this on again.
  img->raycastTarget = false;
  return img;
}

eng::Image* ImageRect(const char* name, GameObject* parent, Vec2 anchored, Vec2 size, const Color& color) {
  return AddImage(Rect(name, parent, anchored, size)->GetGameObject(), color);
}

eng::Text* TextRect(const char* name, GameObject* parent, Vec2 anchored, Vec2 size, const std::string& text,
                    float fontSize, eng::TextAnchor align, const Color& color) {
  auto* t = Rect(name, parent, anchored, size)->GetGameObject()->AddComponent<eng::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetAlignment(align);
  t->SetColor(color);
  // Rounding at small scales must not drop a line that almost fits.
  t->SetVerticalOverflow(eng::VerticalWrapMode::Overflow);
  // A caption lies over its button and must not take the touch meant for it.
  t->raycastTarget = false;
  return t;
}

// A flat sprite, for images whose size comes from the sprite.
std::shared_ptr<eng::Sprite> FlatSprite(const std::string& name, int w, int h, const Color& c) {
  // Four bytes per pixel, red, green, blue and alpha in turn: 180 by 56 needs 40320 bytes.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    // Channels are expected in 0 to 1, since a larger value would not fit the byte. The cast cuts
    // off the fraction, so 0.5 becomes 127.
    rgba[i] = static_cast<std::uint8_t>(c.r * 255.0f);
    rgba[i + 1] = static_cast<std::uint8_t>(c.g * 255.0f);
    rgba[i + 2] = static_cast<std::uint8_t>(c.b * 255.0f);
    rgba[i + 3] = static_cast<std::uint8_t>(c.a * 255.0f);
  }
  auto tex = std::make_shared<eng::Texture>(name, w, h, std::move(rgba));
  return eng::Sprite::FromTexture(tex);
}

// A row that fades as one group in the intro.
GameObject* Row(const char* name, GameObject* parent, Vec2 centre, Vec2 size, ScorePanelCtrl::TweenTargetInfo& tt) {
  GameObject* go = Rect(name, parent, centre, size)->GetGameObject();
  // The group is added to the given tween target, so the intro can fade the row with everything in
  // it by one alpha.
  tt.canvasGroups.emplace_back(go->AddComponent<eng::CanvasGroup>());
  return go;
}

// Eight cells, each its fragment images (filled 1/(N+1) .. N/(N+1)) over one another and the whole one.
template <typename Item, std::size_t N>
void FragmentCells(GameObject* holder, const std::string& prefix, const Color& color,
                   std::array<eng::Ref<eng::Image>, N> Item::*parts, eng::Ref<eng::Image> Item::*full) {
  constexpr Vec2 size{46.0f, 46.0f};
  // The member pointers let one template fill both life and bomb items. Cells stand 56 apart and
  // are 46 wide, which leaves gaps of 10; their centres run from -280 to 112.
  for (int i = 0; i < 8; ++i) {
    GameObject* cell = Rect("item", holder, {-280.0f + 56.0f * i, 0.0f}, size)->GetGameObject();
    AddImage(Rect("bg", cell, {0, 0}, size)->GetGameObject(), kCellEmpty);
    auto* item = cell->AddComponent<Item>();
    for (std::size_t k = 0; k < N; ++k) {
      auto* img = ImageRect((prefix + std::to_string(k + 1)).c_str(), cell, {0, 0}, size, color);
      img->type = eng::Image::Type::Filled;
      // The divisor is N + 1 because the full image stands for the last step. With N = 2 the parts
      // are filled to 1/3 and 2/3.
      img->fillAmount = static_cast<float>(k + 1) / static_cast<float>(N + 1);
      (item->*parts)[k] = img;
    }
    item->*full = ImageRect((prefix + "full").c_str(), cell, {0, 0}, size, color);
  }
}

void BuildScorePanel(GameObject* hud, Panel_PlayUI* panel) {
  using L = UIRootLayout;
  // The band hangs by its top edge from the HUD's top centre, moved down by the height of the
  // field, so it begins where the field ends.
  GameObject* band = Rect("ScorePanel", hud, {0.0f, -L::kFieldHeight}, {L::kReference.x, L::kScoreBandHeight},
                          {0.5f, 1.0f}, {0.5f, 1.0f})
                         ->GetGameObject();
  AddImage(band, kBand);
  auto* score = band->AddComponent<ScorePanelCtrl>();
  panel->scorePanel = score;

  // Offsets from a row's centre. The caption box, 200 wide at -420, starts at -520, the left edge
  // of the 1040 wide row, and ends at -320. The value box, 400 wide at -110, runs from -310 to 90,
  // so the two do not touch.
  constexpr float labelX = -420.0f, valueX = -110.0f, rowW = 1040.0f, rowH = 60.0f;
  const auto label = eng::TextAnchor::MiddleLeft;
  const auto value = eng::TextAnchor::MiddleRight;
  auto labelled = [&](const char* name, float y, const char* caption, ScorePanelCtrl::TweenTargetInfo& tt,
                      float x = 0.0f) {
    GameObject* row = Row(name, band, {x, y}, {rowW, rowH}, tt);
    TextRect("caption", row, {labelX, 0.0f}, {200.0f, rowH}, caption, 38.0f, label, kLabel);
    return row;
  };

  // The left rows step down by 62 from 130 to -118; at 60 high they leave gaps of 2.
  GameObject* hs = labelled("row_hiscore", 130.0f, "HiScore", score->tt_HScore);
  score->lb_HighestScore = TextRect("lb_HighestScore", hs, {valueX, 0.0f}, {400.0f, rowH}, "", 44.0f, value, kValue);
  GameObject* sc = labelled("row_score", 68.0f, "Score", score->tt_Score);
  score->lb_Score = TextRect("lb_Score", sc, {valueX, 0.0f}, {400.0f, rowH}, "", 44.0f, value, kValue);

  // Eight lives and eight bombs, each with its fragment images on top of one another.
  // The item rows are the panel's own children "life", "spellcard" and "border".
  GameObject* lifeHolder = labelled("life", 6.0f, "Life", score->tt_Life);
  FragmentCells(lifeHolder, "life_", kLife, &ScorePanel_LifeItem::life, &ScorePanel_LifeItem::life_full);
  GameObject* bombHolder = labelled("spellcard", -56.0f, "Bomb", score->tt_SpellCard);
  FragmentCells(bombHolder, "sc_", kBomb, &ScorePanel_SpellcardItem::sc, &ScorePanel_SpellcardItem::sc_full);
  GameObject* borderHolder = Row("border", band, {0.0f, -118.0f}, {rowW, rowH}, score->tt_Border);
  // The caption is a child of this image, so it moves and switches with it.
  score->img_border = ImageRect("img_border", borderHolder, {labelX, 0.0f}, {200.0f, 44.0f}, kCellFull);
  TextRect("caption", score->img_border->GetGameObject(), {0, 0}, {200.0f, 44.0f}, "Border", 34.0f,
           eng::TextAnchor::MiddleCenter, kBand);
  // Ten cells 40 apart and 32 wide, with centres from -280 to 80. The full image is made after the
  // empty one and so covers it while shown.
  for (int i = 0; i < 10; ++i) {
    GameObject* cell = Rect("item", borderHolder, {-280.0f + 40.0f * i, 0.0f}, {32.0f, 32.0f})->GetGameObject();
    auto* item = cell->AddComponent<ScorePanel_BorderItem>();
    item->img_bg = ImageRect("img_bg", cell, {0, 0}, {32.0f, 32.0f}, kCellEmpty);
    item->img_full = ImageRect("img_full", cell, {0, 0}, {32.0f, 32.0f}, kCellFull);
  }

  // Right column: difficulty and auto-bomb marker, power, point value, graze.
  GameObject* rank = Row("row_rank", band, {370.0f, 124.0f}, {300.0f, 70.0f}, score->tt_Rank);
  // White leaves the sprite's own colours unchanged, as the tint is multiplied in.
  score->img_rank = AddImage(Rect("img_rank", rank, {-40.0f, 0.0f}, {200.0f, 56.0f})->GetGameObject(), kValue);
  const Color rankColors[5] = {{0.4f, 0.9f, 0.5f, 1},
                               {0.4f, 0.7f, 1.0f, 1},
                               {1.0f, 0.6f, 0.3f, 1},
                               {0.85f, 0.4f, 1.0f, 1},
                               {1.0f, 0.35f, 0.35f, 1}};
  // Names and colours go by the same index, and that index is the slot in rankSprites. The three
  // must keep the same order.
  const char* rankNames[5] = {"rank_easy", "rank_normal", "rank_hard", "rank_lunatic", "rank_extra"};
  for (int i = 0; i < 5; ++i)
    score->rankSprites[static_cast<std::size_t>(i)] = FlatSprite(rankNames[i], 180, 56, rankColors[i]);
  score->img_autoSpell = ImageRect("img_autoSpell", rank, {110.0f, 0.0f}, {56.0f, 56.0f}, kBomb);
  TextRect("caption", score->img_autoSpell->GetGameObject(), {0, 0}, {56.0f, 56.0f}, "A", 40.0f,
           eng::TextAnchor::MiddleCenter, kBand);
  // Returns the value text, not the row, because that is what the panel keeps. The value box ends
  // at 40 + 120 = 160, the right edge of the 320 wide row.
  auto right = [&](const char* name, float y, const char* caption, ScorePanelCtrl::TweenTargetInfo& tt) {
    GameObject* row = Row(name, band, {360.0f, y}, {320.0f, rowH}, tt);
    TextRect("caption", row, {-60.0f, 0.0f}, {200.0f, rowH}, caption, 38.0f, label, kLabel);
    return TextRect("value", row, {40.0f, 0.0f}, {240.0f, rowH}, "", 42.0f, value, kValue);
  };
  score->lb_Power = right("row_power", 40.0f, "Power", score->tt_Power);
  score->lb_HighestPoint = right("row_point", -30.0f, "Point", score->tt_HPoint);
  score->lb_Graze = right("row_graze", -100.0f, "Graze", score->tt_Graze);
}

}  // namespace

// Gives other sources the local text helper, with the same centre anchors and pivot.
eng::Text* MakeUIText(const char* name, GameObject* parent, Vec2 anchored, Vec2 size, const std::string& text,
                      float fontSize, eng::TextAnchor align, const Color& color) {
  return TextRect(name, parent, anchored, size, text, fontSize, align, color);
}

MenuButton* MakeMenuButton(GameObject* parent, const std::string& name, const std::string& caption, Vec2 size) {
  // The button sits at zero inside a slot of its own size. Layouts and callers place the slot,
  // which leaves the button free to move within it; to position a button, move its parent, as
  // BuildConfirmBox does.
  GameObject* slot = Rect(("slot_" + name).c_str(), parent, {0, 0}, size)->GetGameObject();
  GameObject* go = Rect(name.c_str(), slot, {0, 0}, size)->GetGameObject();
  // A white image tinted by the button's states; the blink darkens the image itself.
  auto* img = AddImage(go, Color::White());
  // AddImage turned this off; without it the button would get no touches or clicks.
  img->raycastTarget = true;
  auto* button = go->AddComponent<MyButton>();
  button->SetTargetGraphic(img);
  button->colors.normalColor = kButton;
  button->colors.highlightedColor = Color(0.25f, 0.3f, 0.6f, 1.0f);
  button->colors.pressedColor = Color(0.12f, 0.14f, 0.3f, 1.0f);
  button->colors.selectedColor = Color(0.85f, 0.5f, 0.15f, 1.0f);
  auto* menuButton = go->AddComponent<MenuButton>();
  menuButton->useIntervalBetweenSelectAndClickOnMobile = true;
  TextRect("caption", go, {0, 0}, size, caption, 50.0f, eng::TextAnchor::MiddleCenter, kValue);
  return menuButton;
}

namespace {

// Builds the yes/no box of a menu and returns it hidden. The outer root holds the place at x 330,
// and the inner one carries background, text and buttons, so moving the inner one moves the
// contents together without losing that place.
PauseMenu_ConfirmMenu* BuildConfirmBox(GameObject* menu) {
  GameObject* box = Rect("ConfirmMenu", menu, {0, 0}, {1080.0f, 1920.0f})->GetGameObject();
  auto* confirm = box->AddComponent<PauseMenu_ConfirmMenu>();
  confirm->canvasGroup = box->AddComponent<eng::CanvasGroup>();
  GameObject* root = Rect("btnRoot", box, {330.0f, 0.0f}, {300.0f, 300.0f})->GetGameObject();
  GameObject* tweenRoot = Rect("btnTweenRoot", root, {0, 0}, {300.0f, 300.0f})->GetGameObject();
  confirm->btnRoot = root->GetTransform();
  confirm->btnTweenRoot = tweenRoot->GetTransform();
  ImageRect("bg", tweenRoot, {0, 0}, {300.0f, 290.0f}, Color(0.05f, 0.06f, 0.12f, 0.95f));
  TextRect("lb_sure", tweenRoot, {0, 100.0f}, {300.0f, 70.0f}, "Sure?", 44.0f, eng::TextAnchor::MiddleCenter, kLabel);
  MenuButton* yes = MakeMenuButton(tweenRoot, "btn_yes", "Yes", {240.0f, 90.0f});
  MenuButton* no = MakeMenuButton(tweenRoot, "btn_no", "No", {240.0f, 90.0f});
  // The slots are moved, not the buttons. At 90 high, Yes spans -35 to 55 and No -140 to -50, a
  // gap of 15, both inside the background, which spans -145 to 145.
  static_cast<RectTransform*>(yes->GetTransform()->GetParent())->SetAnchoredPosition({0.0f, 10.0f});
  static_cast<RectTransform*>(no->GetTransform()->GetParent())->SetAnchoredPosition({0.0f, -95.0f});
  // The menu's buttons stay active behind the box: keys must not reach them.
  LinkColumn({yes, no});
  box->SetActive(false);
  return confirm;
}

template <typename Menu>
Menu* BuildMenu(GameObject* hud, const char* name, const char* title,
                const std::vector<std::pair<std::string, std::string>>& buttons) {
  GameObject* go = Rect(name, hud, {0, 0}, {1080.0f, 1920.0f})->GetGameObject();
  auto* menu = go->AddComponent<Menu>();
  // Far larger than the menu, so it still reaches the edges on screens that show more than the
  // reference area.
  ImageRect("dim", go, {0, 0}, {8000.0f, 8000.0f}, kDim);
  menu->img_title = ImageRect("img_title", go, {0.0f, 520.0f}, {640.0f, 130.0f}, Color(0.1f, 0.12f, 0.3f, 0.9f));
  TextRect("caption", menu->img_title->GetGameObject(), {0, 0}, {640.0f, 130.0f}, title, 76.0f,
           eng::TextAnchor::MiddleCenter, kValue);
  GameObject* root =
      Rect("btnsRoot", go, {-140.0f, 260.0f}, {560.0f, 700.0f}, {0.5f, 0.5f}, {0.5f, 1.0f})->GetGameObject();
  auto* layout = root->AddComponent<eng::VerticalLayoutGroup>();
  // With buttons 110 high each one starts 136 below the last. Four need 4 * 110 + 3 * 26 = 518 of
  // the 700 available.
  layout->spacing = 26.0f;
  layout->childAlignment = eng::TextAnchor::UpperCenter;
  std::vector<MenuButton*> column;
  // The order of the list is both the order on screen and the order handed to LinkColumn, so keys
  // move the way the buttons look.
  for (const auto& [buttonName, caption] : buttons)
    column.push_back(MakeMenuButton(root, buttonName, caption, {560.0f, 110.0f}));
  LinkColumn(column);
  menu->btnsRoot = root->GetTransform();
  // Made after the buttons, so the box draws over them.
  menu->confirmMenu = BuildConfirmBox(go);
  go->SetActive(false);
  return menu;
}

void BuildHud(UIRoot& ui) {
  using L = UIRootLayout;
  // The HUD layer must exist before this runs, as it becomes the parent.
  GameObject* hud = Rect("Panel_PlayUI", ui.hudLayer, {0, 0}, L::kReference)->GetGameObject();
  auto* panel = hud->AddComponent<Panel_PlayUI>();
  ui.hud = panel;

  // An empty rect that marks the play field, the top part of the HUD. BuildUIRoot hands it to the
  // camera fit, so its size decides where the field is shown.
  auto* mark =
      Rect("PlayUIScreenAreaMark", hud, {0, 0}, {L::kReference.x, L::kFieldHeight}, {0.5f, 1.0f}, {0.5f, 1.0f});
  ui.fieldMark = mark->GetGameObject()->AddComponent<PlayUIScreenAreaMark>();
  BuildScorePanel(hud, panel);

  GameObject* noteGo =
      Rect("ScoreNote", hud, {0.0f, L::kReference.y * 0.5f - L::kFieldHeight * 0.5f}, {1080.0f, 400.0f})
          ->GetGameObject();
  auto* note = noteGo->AddComponent<ScoreNoteCtrl>();
  note->img_StageClear =
      ImageRect("img_StageClear", noteGo, {0.0f, 60.0f}, {760.0f, 150.0f}, Color(0.1f, 0.12f, 0.3f, 0.85f));
  TextRect("caption", note->img_StageClear->GetGameObject(), {0, 0}, {760.0f, 150.0f}, "Stage Clear", 88.0f,
           eng::TextAnchor::MiddleCenter, kValue);
  note->lb_StageBonusScore = TextRect("lb_StageBonusScore", noteGo, {0.0f, -70.0f}, {760.0f, 90.0f}, "", 64.0f,
                                      eng::TextAnchor::MiddleCenter, kCellFull);
  // The picture and the bonus text are switched off one by one while their holder stays on, so the
  // note component itself is not disabled.
  note->img_StageClear->GetGameObject()->SetActive(false);
  note->lb_StageBonusScore->GetGameObject()->SetActive(false);
  panel->scoreNote = note;

  BuildStarGaugeAndMusicTitle(hud, panel);

  // The three entries shared by the menus below. Each button's name goes on the button object
  // itself, not on its slot.
  const std::pair<std::string, std::string> restart{"btn_restart", "Restart"};
  const std::pair<std::string, std::string> title{"btn_returnToTitle", "Return to Title"};
  const std::pair<std::string, std::string> save{"btn_SaveReplayAndReturnToTitle", "Save Replay & Quit"};
  // The menus come after the score panel, stage note and gauge, so their dim layer covers these.
  panel->pauseMenu =
      BuildMenu<PauseMenuCtrl>(hud, "PauseMenu", "Paused", {{"btn_UnPause", "Resume"}, restart, title, save});
  panel->pauseMenu_DeadAndContinuePlay = BuildMenu<PauseMenuCtrl_DeadAndContinuePlay>(
      hud, "PauseMenu_DeadAndContinuePlay", "Game Over", {{"btn_continuePlay", "Continue"}, restart, title, save});
  auto* tbc = BuildMenu<PauseMenuCtrl_ToBeContinue>(hud, "PauseMenu_ToBeContinue", "The End", {restart, title, save});
  tbc->lb_ToBeContinue = TextRect("lb_ToBeContinue", tbc->GetGameObject(), {0.0f, 400.0f}, {900.0f, 80.0f},
                                  "To be continued...", 54.0f, eng::TextAnchor::MiddleCenter, kLabel);
  panel->pauseMenu_ToBeContinue = tbc;
  // The HUD starts hidden and is switched off only after its parts are built and linked.
  hud->SetActive(false);
}

template <typename Panel>
Panel* LoadingPanel(GameObject* layer, const char* name, const char* caption) {
  GameObject* go = Rect(name, layer, {0, 0}, {8000.0f, 8000.0f})->GetGameObject();
  // A solid cover that also catches touches, so nothing beneath a loading screen can be pressed.
  AddImage(go, Color(0.0f, 0.0f, 0.0f, 1.0f))->raycastTarget = true;
  auto* panel = go->AddComponent<Panel>();
  panel->canvasGroup = go->AddComponent<eng::CanvasGroup>();
  TextRect("caption", go, {0.0f, -700.0f}, {900.0f, 90.0f}, caption, 56.0f, eng::TextAnchor::MiddleCenter, kLabel);
  go->SetActive(false);
  return panel;
}

}  // namespace

eng::RectTransform* MakeUIRect(const char* name, eng::GameObject* parent) {
  // The zero size and centre anchors are only a start: StretchToParent then fits the rect to its
  // parent.
  RectTransform* rt = Rect(name, parent, {0, 0}, {0, 0});
  rt->StretchToParent();
  return rt;
}

eng::RectTransform* MakeUIRect(const char* name, eng::GameObject* parent, eng::Vec2 anchored, eng::Vec2 size,
                               eng::Vec2 anchor, eng::Vec2 pivot) {
  return Rect(name, parent, anchored, size, anchor, pivot);
}

UIRoot BuildUIRoot(const std::function<void(UIRoot&)>& fill) {
  using L = UIRootLayout;
  UIRoot ui;
  // Made before the first object and alive until the function returns, so it spans the whole
  // build.
  eng::ActivationBatch batch;
  ui.root = GameObject::CreateWithTransform<RectTransform>("UI Root");

  GameObject* cameraGo = GameObject::Create("UICamera");
  cameraGo->GetTransform()->SetParent(ui.root->GetTransform(), false);
  // The camera stands 100 units from the root along z, the same distance as the canvas's
  // planeDistance below.
  cameraGo->GetTransform()->SetLocalPosition({0.0f, 0.0f, -100.0f});
  ui.uiCamera = cameraGo->AddComponent<eng::Camera>();
  ui.uiCamera->SetOrthographic(true);
  ui.uiCamera->SetClearFlags(eng::CameraClearFlags::DepthOnly);
  // The camera draws no scene layers and clears depth only, so the picture of cameras with a lower
  // depth stays visible behind the UI.
  ui.uiCamera->SetCullingMask(0);
  ui.uiCamera->SetDepth(100.0f);
  // UIMgr and the star gauge find the camera through this marker, so it has to stay under the
  // root.
  cameraGo->AddComponent<UICamera>()->m_CurrentCamera = ui.uiCamera;

  ui.canvas = ui.root->AddComponent<eng::Canvas>();
  ui.canvas->SetRenderMode(eng::RenderMode::ScreenSpaceCamera);
  ui.canvas->SetWorldCamera(ui.uiCamera);
  ui.canvas->planeDistance = 100.0f;
  auto* scaler = ui.root->AddComponent<eng::CanvasScaler>();
  scaler->referenceResolution = L::kReference;
  // Sets the scaler's match value each frame and needs the CanvasScaler on this same object.
  ui.root->AddComponent<ExpandCanvasScaler>();
  ui.root->AddComponent<eng::GraphicRaycaster>();

  GameObject* events = GameObject::Create("EventSystem");
  events->GetTransform()->SetParent(ui.root->GetTransform(), false);
  events->AddComponent<eng::EventSystem>();
  events->AddComponent<eng::StandaloneInputModule>();

  // The order of these calls is the drawing order: loading covers the touch controls, which cover
  // save, HUD and title. Put a new layer where it should lie in that stack.
  auto layer = [&](const char* name) { return Rect(name, ui.root, {0, 0}, L::kReference)->GetGameObject(); };
  ui.titleLayer = layer("TitleLayer");
  ui.hudLayer = layer("HudLayer");
  ui.saveLayer = layer("SaveLayer");
  ui.touchLayer = layer("TouchLayer");
  ui.loadingLayer = layer("LoadingLayer");

  // Needs hudLayer, and sets ui.hud and ui.fieldMark, which the steps below use.
  BuildHud(ui);
  BuildFightOverlays(ui.hud->GetGameObject());
  ui.startupLoading = LoadingPanel<Panel_StartupLoading>(ui.loadingLayer, "Panel_StartupLoading", "Loading");
  ui.loading = LoadingPanel<Panel_Loading>(ui.loadingLayer, "Panel_Loading", "Loading");
  // Made after the loading panels in the same layer, so the frame rate stays readable over them.
  GameObject* debug = Rect("Panel_DebugInfo", ui.loadingLayer, {-420.0f, 900.0f}, {200.0f, 60.0f})->GetGameObject();
  ui.debugInfo = debug->AddComponent<Panel_DebugInfo>();
  ui.debugInfo->lb_frameRate =
      TextRect("lb_frameRate", debug, {0, 0}, {200.0f, 60.0f}, "", 36.0f, eng::TextAnchor::MiddleLeft, kValue);
  ui.debugInfo->lb_frameRate->GetGameObject()->AddComponent<FPSLabel>();
  debug->SetActive(false);

  // The holder stays active and only its child is switched. If the component sat on the mask
  // itself, hiding the mask would stop the LateUpdate that has to show it again.
  GameObject* maskHolder = Rect("Panel_TopDisableInputMask", ui.root, {0, 0}, {10, 10})->GetGameObject();
  GameObject* mask = Rect("mask", maskHolder, {0, 0}, {8000.0f, 8000.0f})->GetGameObject();
  mask->AddComponent<eng::RaycastGraphic>();
  // Switched off before the holder gets its component and the reference, so the mask starts out
  // hidden.
  mask->SetActive(false);
  ui.topMask = maskHolder->AddComponent<Panel_TopDisableInputMask>();
  ui.topMask->maskObj = mask;

  auto* fit = ui.root->AddComponent<PlayFieldCameraFit>();
  fit->mark = ui.fieldMark;

  // The caller's chance to add its own panels. It runs before the manager exists, so they are
  // found by the manager's scan; panels made later need RegisterPanel. An empty function is
  // skipped, since calling it would throw.
  if (fill) fill(ui);
  ui.manager = ui.root->AddComponent<UIMgr>();
  ui.manager->rootCanvas = ui.canvas;
  return ui;
}

}  // namespace qv
