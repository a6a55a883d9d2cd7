/*
 * Creates the boss fight's HUD objects in code and wires the widgets' fields to the children they
 * drive. BuildFightOverlays loads the shared sprite sheet, has one function build each of the
 * marker, the status bar with its banner, and the dialog, then publishes the bar and the dialog
 * and sorts all three below the pause menu. Place, Picture and Label make the single rectangles,
 * with positions counted from the parent's centre. Siblings created later lie in front, so the
 * order of the calls within each builder matters.
 */
#include "presentation/boss_bar_builder.h"

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "presentation/boss_bars.h"
#include "presentation/dialog_display.h"
#include "presentation/ui_root_builder.h"

namespace qv {

namespace {

using eng::Color;
using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;
using L = FightOverlayLayout;

constexpr const char* kBarSheet = "Sprites/UI/bossbar";
constexpr const char* kTitleSheet = "Sprites/UI/sc_titles";
constexpr const char* kLifeIcon = "Prefabs/UI/BossLifeIcon";
constexpr const char* kBannerAnim = "Anim/UI/sc_bar";

// The default pivot makes pos the centre of the rectangle; with a pivot of {0.5, 0} it is the
// middle of the bottom edge.
RectTransform* Place(const char* name, GameObject* parent, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  return MakeUIRect(name, parent, pos, size, {0.5f, 0.5f}, pivot);
}

// A missing sheet or sprite is not an error: the image stays as a tinted rectangle, so the layout
// can still be seen. Raycasts are off so that decoration does not take touches meant for the areas
// behind it.
eng::Image* Picture(const char* name, GameObject* parent, Vec2 pos, const std::shared_ptr<eng::SpriteSheet>& sheet,
                    const char* sprite, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  auto* image = Place(name, parent, pos, size, pivot)->GetGameObject()->AddComponent<eng::Image>();
  image->raycastTarget = false;
  if (std::shared_ptr<eng::Sprite> s = sheet ? sheet->Find(sprite) : nullptr)
    image->SetSprite(std::move(s));
  else
    image->SetColor({0.9f, 0.3f, 0.5f, 0.8f});
  return image;
}

eng::Text* Label(const char* name, GameObject* parent, Vec2 pos, Vec2 size, float fontSize, eng::TextAnchor align,
                 const Color& color = Color::White()) {
  auto* t = Place(name, parent, pos, size)->GetGameObject()->AddComponent<eng::Text>();
  t->SetFontSize(fontSize);
  t->SetAlignment(align);
  t->SetColor(color);
  // Text taller than its rectangle is drawn beyond it and not cut off.
  t->SetVerticalOverflow(eng::VerticalWrapMode::Overflow);
  t->raycastTarget = false;
  return t;
}

// The component sits on an object that stays active, and only its root child is switched off at
// the end. The banner is a child of the status bar, so it can be seen only while the bar's object
// is active.
BossSCbar* BuildBanner(GameObject* bar, const std::shared_ptr<eng::SpriteSheet>& sheet) {
  GameObject* go = Place("BossSCbar", bar, {0, 0}, {1080.0f, 100.0f})->GetGameObject();
  auto* sc = go->AddComponent<BossSCbar>();
  sc->scNameSheet = eng::ResourceRef<eng::SpriteSheet>(kTitleSheet);
  GameObject* root = Place("root", go, {150.0f, -70.0f}, {760.0f, 120.0f})->GetGameObject();
  sc->root = root;
  // The banner slides in from the left at each card.
  auto* anim = root->AddComponent<eng::Animator>();
  anim->SetController(eng::Resources::Load<eng::AnimatorController>(kBannerAnim));
  sc->anim = anim;
  Picture("bg", root, {0.0f, 14.0f}, sheet, "sc_banner", {760.0f, 76.0f});
  // Built without a sheet, so Picture gives it the placeholder tint, and the next line sets it
  // back to white. The picture and the text label share one rectangle, so either can carry the
  // title.
  sc->img_sc_name = Picture("img_sc_name", root, {0.0f, 14.0f}, nullptr, "", {700.0f, 60.0f});
  sc->img_sc_name->SetColor(Color::White());
  sc->lb_sc_name = Label("lb_sc_name", root, {0.0f, 14.0f}, {700.0f, 60.0f}, 40.0f, eng::TextAnchor::MiddleCenter);
  const Color soft{0.85f, 0.9f, 1.0f, 1.0f};
  // Captions are right-aligned and values left-aligned, so a long number grows away from its
  // caption. This caption ends at x -120 + 70 = -50 and the value begins at 64 - 90 = -26, a gap
  // of 24; the history pair leaves the same gap.
  Label("caption_bonus", root, {-120.0f, -42.0f}, {140.0f, 36.0f}, 28.0f, eng::TextAnchor::MiddleRight, soft)
      ->SetText("Bonus");
  sc->lb_BonusScore =
      Label("lb_BonusScore", root, {64.0f, -42.0f}, {180.0f, 36.0f}, 30.0f, eng::TextAnchor::MiddleLeft);
  Label("caption_history", root, {220.0f, -42.0f}, {140.0f, 36.0f}, 28.0f, eng::TextAnchor::MiddleRight, soft)
      ->SetText("History");
  sc->lb_History = Label("lb_History", root, {354.0f, -42.0f}, {80.0f, 36.0f}, 30.0f, eng::TextAnchor::MiddleLeft);
  root->SetActive(false);
  return sc;
}

// The bar is 80 high and centred at y 920, so its upper edge meets the top of the field at 960.
BossStatusBar* BuildStatusBar(GameObject* hud, const std::shared_ptr<eng::SpriteSheet>& sheet) {
  GameObject* go = Place("BossStatusBar", hud, {0.0f, L::kFieldTop - 40.0f}, {1080.0f, 80.0f})->GetGameObject();
  auto* bar = go->AddComponent<BossStatusBar>();
  bar->barCanvasGroup = go->AddComponent<eng::CanvasGroup>();
  // The fill is 16 narrower than the frame, which leaves 8 on each side. The frame spans x -520 to
  // 440, and the timer begins just after it at 446.
  constexpr float barX = -40.0f, barY = 14.0f, fillW = 944.0f;
  Picture("frame", go, {barX, barY}, sheet, "boss_bar_frame", {960.0f, 28.0f});
  eng::Image* fill = Picture("lifeBar", go, {barX, barY}, sheet, "boss_bar_fill", {fillW, 16.0f});
  fill->type = eng::Image::Type::Filled;
  fill->fillOrigin = eng::Image::FillOrigin::Left;
  bar->lifeBar = fill;
  // The second attack fills the first quarter from the left.
  const float sepX = barX - fillW * 0.5f + fillW * bar->separatorPercent;
  bar->separator = Picture("separator", go, {sepX, barY}, sheet, "boss_bar_separator", {12.0f, 32.0f})->GetGameObject();

  GameObject* timer = Place("timer", go, {490.0f, barY}, {88.0f, 44.0f})->GetGameObject();
  Picture("bg", timer, {0, 0}, sheet, "boss_timer_bg", {88.0f, 44.0f});
  bar->lb_time = Label("lb_time", timer, {-10.0f, 0.0f}, {52.0f, 44.0f}, 34.0f, eng::TextAnchor::MiddleRight);
  // The point and the tenths ride on the seconds, so hiding the time hides all three.
  GameObject* whole = bar->lb_time->GetGameObject();
  bar->lb_time_point =
      Label("lb_time_point", whole, {30.0f, -2.0f}, {12.0f, 44.0f}, 30.0f, eng::TextAnchor::MiddleCenter);
  bar->lb_time_point->SetText(".");
  // Positions here count from the centre of lb_time, itself at -10 in the timer. The tenths
  // therefore end at -10 + 44 + 10 = 44, exactly the right edge of the 88 wide background.
  bar->lb_time_decimals =
      Label("lb_time_decimals", whole, {44.0f, -3.0f}, {20.0f, 44.0f}, 26.0f, eng::TextAnchor::MiddleLeft);

  GameObject* icons = Place("lifeCountBar", go, {-500.0f, -16.0f}, {32.0f, 32.0f})->GetGameObject();
  auto* count = icons->AddComponent<BossLifeCountBar>();
  count->lifeItemPF = eng::ResourceRef<eng::ObjectTemplate>(kLifeIcon);
  bar->lifeCountBar = count;
  bar->bossSCBar = BuildBanner(go, sheet);
  go->SetActive(false);
  return bar;
}

// Only the picture starts inactive, while the object with the component stays active. The pivot at
// the bottom edge makes the picture stand on the field's foot.
BossPositionMarker* BuildMarker(GameObject* hud, const std::shared_ptr<eng::SpriteSheet>& sheet) {
  GameObject* go = Place("BossPositionMarker", hud, {0.0f, 0.0f}, {1080.0f, 1920.0f})->GetGameObject();
  auto* marker = go->AddComponent<BossPositionMarker>();
  marker->img_marker =
      Picture("img_marker", go, {0.0f, L::kFieldFoot}, sheet, "boss_marker", {120.0f, 40.0f}, {0.5f, 0.0f});
  marker->img_marker->GetGameObject()->SetActive(false);
  return marker;
}

DialogController* BuildDialog(GameObject* hud) {
  GameObject* go = Place("DialogController", hud, {0.0f, 0.0f}, {1080.0f, 1920.0f})->GetGameObject();
  auto* dialog = go->AddComponent<DialogController>();
  // A tap anywhere on the field advances like Z; behind the portraits and the box.
  const float fieldH = L::kFieldTop - L::kFieldFoot;
  // Created before the portraits and the box, so it lies behind them. The field is 1260 high,
  // which puts the centre of the area at y -300 + 630 = 330.
  GameObject* tap = Place("touch_z", go, {0.0f, L::kFieldFoot + fieldH * 0.5f}, {1080.0f, fieldH})->GetGameObject();
  tap->AddComponent<eng::RaycastGraphic>();
  tap->AddComponent<DialogTouchInputListener>()->keyType = DialogTouchInputListener::KeyType::KeyZ;

  // Portraits stand on the field's foot.
  dialog->characterHolder = Place("characters", go, {0.0f, L::kFieldFoot}, {0.0f, 0.0f});

  // The box keeps 40 above the foot: its centre is at -300 + 40 + 125 = -135, so it spans y -260
  // to -10.
  const float boxY = L::kFieldFoot + 40.0f + L::kBoxHeight * 0.5f;
  GameObject* boxGo = Place("DialogBox", go, {0.0f, boxY}, {L::kBoxWidth, L::kBoxHeight})->GetGameObject();
  auto* box = boxGo->AddComponent<DialogBox>();
  dialog->dialogBox = box;
  box->canvasGroup = boxGo->AddComponent<eng::CanvasGroup>();
  auto* bg = boxGo->AddComponent<eng::Image>();
  bg->SetColor({0.03f, 0.04f, 0.1f, 0.78f});
  bg->raycastTarget = false;
  eng::Text* text = Label("lb_content", boxGo, {0.0f, 0.0f}, {L::kTextWidth, L::kTextHeight}, L::kTextSize,
                          eng::TextAnchor::UpperLeft);
  box->lb_content = text;

  // Held, it skips as Ctrl does.
  GameObject* skip =
      Place("touch_ctrl", boxGo, {L::kBoxWidth * 0.5f - 80.0f, L::kBoxHeight * 0.5f + 36.0f}, {150.0f, 64.0f})
          ->GetGameObject();
  // raycastTarget is left as it is here, unlike on the other images, because this one has to
  // receive the touch. The button sits 4 above the box and ends 5 inside its right edge.
  auto* skipBg = skip->AddComponent<eng::Image>();
  skipBg->SetColor({0.03f, 0.04f, 0.1f, 0.78f});
  skip->AddComponent<DialogTouchInputListener>()->keyType = DialogTouchInputListener::KeyType::KeyCtrl;
  Label("caption", skip, {0, 0}, {150.0f, 64.0f}, 32.0f, eng::TextAnchor::MiddleCenter, {0.85f, 0.9f, 1.0f, 1.0f})
      ->SetText("Skip \u25B6\u25B6");
  // The skip button is a child of the box and the tap area a child of the controller, so neither
  // takes touches while its parent is inactive.
  boxGo->SetActive(false);
  go->SetActive(false);
  return dialog;
}

}  // namespace

FightOverlays BuildFightOverlays(eng::GameObject* hud) {
  RegisterBossBarTypes();
  RegisterDialogTypes();
  eng::ActivationBatch batch;
  const auto sheet = eng::Resources::Load<eng::SpriteSheet>(kBarSheet);
  FightOverlays out;
  out.marker = BuildMarker(hud, sheet);
  out.bar = BuildStatusBar(hud, sheet);
  out.dialog = BuildDialog(hud);
  // Both wait inactive for their first use; the play panel finds them now.
  DialogController::SetPublished(out.dialog);
  BossStatusBar::SetPublished(out.bar);
  if (eng::Transform* menu = hud->GetTransform()->Find("PauseMenu")) {
    // Each insertion at the same index pushes the earlier ones back up, so the last one moved lies
    // deepest. With the menu at 3, the result is marker 3, bar 4, dialog 5 and menu 6. Without a
    // menu, the order of creation already gives marker, bar, dialog.
    const int at = menu->GetSiblingIndex();
    out.dialog->GetTransform()->SetSiblingIndex(at);
    out.bar->GetTransform()->SetSiblingIndex(at);
    out.marker->GetTransform()->SetSiblingIndex(at);
  }
  return out;
}

}  // namespace qv
