/*
 * Builds the option menu as a tree of UI objects and returns its controller with the tree switched
 * off. Each row is made by one template, which also adds the row's button to a shared column; the
 * finished column is then linked for key movement. Value texts hang from a row's button, while a
 * single pair of arrows belongs to the whole menu. Creation order matters, since later siblings
 * draw over earlier ones.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "menus/option_menu.h"
#include "menus/title_panels_builder.h"
#include "menus/ui_event_posters.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_root_builder.h"

namespace qv {

namespace {

using eng::GameObject;
using eng::Vec2;

constexpr Vec2 kRowSize{920.0f, 140.0f};
constexpr float kLabelX = -200.0f;  // the name on the left half
constexpr float kValueX = 250.0f;   // the value between the arrows
// Distance from the value to an arrow's place on either side, so with the value at 250 the places
// fall at 110 and 390.
constexpr float kArrowSpan = 140.0f;
constexpr Vec2 kArrowSize{90.0f, 90.0f};
const eng::Color kHeading{0.96f, 0.93f, 0.86f, 1.0f};
const eng::Color kName{0.96f, 0.93f, 0.86f, 1.0f};
const eng::Color kValue{1.0f, 1.0f, 1.0f, 1.0f};
const eng::Color kSmall{0.78f, 0.80f, 0.90f, 1.0f};

GameObject* Place(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
  return MakeUIRect(name, parent, pos, size)->GetGameObject();
}

// A row: its button with the name on the left, the arrows' places around the value.
template <typename Row>
Row* MakeRow(GameObject* holder, const char* rowName, const char* buttonName, const char* caption,
             std::vector<MenuButton*>& column) {
  // The row's own object carries the layout slot and the Row component, while the button fills it
  // as a child. The button gets an empty caption because the name is a separate, left-aligned
  // text.
  GameObject* go = Place(rowName, holder, {0, 0}, kRowSize);
  MenuButton* b = MakeMenuButton(go, buttonName, "", kRowSize);
  GameObject* face = b->GetGameObject();
  MakeUIText("lb_name", face, {kLabelX, 0}, {460, kRowSize.y}, caption, 50.0f, eng::TextAnchor::MiddleLeft, kName);
  auto* row = go->AddComponent<Row>();
  // These two objects only mark positions. They sit under the button, which Face relies on when it
  // climbs back up from the left one.
  row->pos_leftArrow = Place("pos_leftArrow", face, {kValueX - kArrowSpan, 0}, {10, 10})->GetTransform();
  row->pos_rightArrow = Place("pos_rightArrow", face, {kValueX + kArrowSpan, 0}, {10, 10})->GetTransform();
  // The order of the MakeRow calls becomes the order LinkColumn receives, so it should match the
  // order on screen.
  column.push_back(b);
  return row;
}

eng::Text* Value(GameObject* face, const char* name, float y, float size, const eng::Color& color) {
  return MakeUIText(name, face, {kValueX, y}, {200, 70}, "", size, eng::TextAnchor::MiddleCenter, color);
}

// Finds the row's button object through the left arrow's place, so it works only on a row that
// MakeRow has finished.
eng::GameObject* Face(Qvn_OptionMenuItemBase* row) { return row->pos_leftArrow->GetParent()->GetGameObject(); }

// An on-screen left or right key, greyed at the row's limit.
eng::Image* Arrow(GameObject* holder, const char* name, UIKeyEventPoster::KeyType key, const char* caption,
                  const std::shared_ptr<eng::SpriteSheet>& menus) {
  GameObject* go = Place(name, holder, {0, 0}, kArrowSize);
  go->AddComponent<eng::CanvasGroup>();
  eng::Image* img = SmallButtonImage(go, menus);
  auto* poster = go->AddComponent<UIKeyEventPoster>();
  poster->keyType = key;
  MakeUIText("caption", go, {0, 0}, kArrowSize, caption, 60.0f, eng::TextAnchor::MiddleCenter, kValue);
  // Starts hidden, as no row is selected while the menu is being built.
  go->SetActive(false);
  return img;
}

}  // namespace

Qvn_OptionMenuCtrl* BuildOptionMenu(GameObject* parent) {
  const auto menus = eng::Resources::Load<eng::SpriteSheet>("Sprites/UI/menus");
  GameObject* go = Place("Qvn_OptionMenuCtrl", parent, {0, 0}, UIRootLayout::kReference);
  auto* group = go->AddComponent<eng::CanvasGroup>();
  // Dims the title and keeps taps off its parked column.
  auto* shade = Place("shade", go, {0, 0}, UIRootLayout::kReference)->AddComponent<eng::Image>();
  // An alpha of 0.93 lets about 7% of the title show through. The shade is the first child, so
  // what is added later draws on top of it.
  shade->SetColor({0.02f, 0.02f, 0.08f, 0.93f});
  shade->raycastTarget = true;
  MakeUIText("lb_title", go, {0, 620}, {900, 140}, "Option", 96.0f, eng::TextAnchor::MiddleCenter, kHeading);

  // Four rows of 140 with three gaps of 36 take 668 of the 760 units of height. A fifth row would
  // need 844 and run past the holder.
  GameObject* holderGo = Place("itemHolder", go, {0, 100}, {kRowSize.x, 760});
  auto* holder = holderGo->AddComponent<eng::VerticalLayoutGroup>();
  holder->spacing = 36.0f;
  holder->childAlignment = eng::TextAnchor::UpperCenter;
  std::vector<MenuButton*> column;

  auto* bgm = MakeRow<Qvn_OptionMenu_BGMVolume>(holderGo, "BGMVolume", "btn_BGMVolume", "Music Volume", column);
  bgm->lb_Volume = Value(Face(bgm), "lb_Volume", 0, 54.0f, kValue);
  auto* se = MakeRow<Qvn_OptionMenu_SoundVolume>(holderGo, "SoundVolume", "btn_SoundVolume", "Sound Volume", column);
  se->lb_Volume = Value(Face(se), "lb_Volume", 0, 54.0f, kValue);
  auto* render =
      MakeRow<Qvn_OptionMenu_RenderPercent>(holderGo, "RenderPercent", "btn_RenderPercent", "Render Size", column);
  // This row shows two lines, so the percentage moves up by 20 to leave room for the smaller
  // resolution text below it.
  render->lb_RenderPercent = Value(Face(render), "lb_RenderPercent", 20, 54.0f, kValue);
  render->lb_Resolution = Value(Face(render), "lb_Resolution", -40, 38.0f, kSmall);
  auto* spell = MakeRow<Qvn_OptionMenu_AutoSpell>(holderGo, "AutoSpell", "btn_AutoSpell", "Auto Spell", column);
  // On and Off are separate objects in the same spot, so just one of them should be active at a
  // time. Value creates its text empty, hence the SetText calls.
  spell->item_On = Value(Face(spell), "item_On", 0, 54.0f, kValue)->GetGameObject();
  spell->item_On->GetComponent<eng::Text>()->SetText("On");
  spell->item_Off = Value(Face(spell), "item_Off", 0, 54.0f, kValue)->GetGameObject();
  spell->item_Off->GetComponent<eng::Text>()->SetText("Off");
  // Keys stay among the rows; the title's parked column never sees them.
  LinkColumn(column);

  // After the rows, so the arrows draw over them.
  GameObject* arrowGo = Place("menuArrow", go, {0, 0}, {10, 10});
  auto* arrow = arrowGo->AddComponent<Qvn_OptionMenuArrow>();
  arrow->arrow_left = Arrow(arrowGo, "arrow_left", UIKeyEventPoster::KeyType::Left, "<", menus);
  arrow->arrow_right = Arrow(arrowGo, "arrow_right", UIKeyEventPoster::KeyType::Right, ">", menus);

  eng::Text* version =
      MakeUIText("lb_appVersion", go, {380, -890}, {280, 60}, "", 34.0f, eng::TextAnchor::MiddleRight, kSmall);

  // The touch scheme's way back: cancel to the selected row, as X.
  GameObject* touchOnly = Place("touch_only", go, {0, 0}, UIRootLayout::kReference);
  BackControl(touchOnly, menus);
  touchOnly->AddComponent<UIMobileInputObjectShow>();

  // The controller goes on the root after its parts exist, so the pointers below can be filled in
  // directly.
  auto* menu = go->AddComponent<Qvn_OptionMenuCtrl>();
  menu->rootCanvasGroup = group;
  menu->itemHolder = holder;
  menu->menuArrow = arrow;
  menu->lb_appVersion = version;
  // The caller gets an inactive menu and nothing shows until the root is activated.
  go->SetActive(false);
  return menu;
}

}  // namespace qv
