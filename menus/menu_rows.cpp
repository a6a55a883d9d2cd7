/*
 * Builds the list rows' bare rectangles and the button that fills a row's content, putting the
 * image, the button colours and the menu behaviour on one object.
 */
#include "menus/menu_rows.h"

#include "engine/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_root_builder.h"

namespace qv {

MenuButton* RowButton(eng::GameObject* content, eng::Vec2 size) {
  eng::GameObject* go = MakeRowObject("menuBtn", content, size);
  auto* button = go->AddComponent<MyButton>();
  // Flat images ignore the pointer by default; this one passes true because it is the button's hit
  // area as well as its background.
  button->SetTargetGraphic(menu_parts::Flat(go, eng::Color(0.12f, 0.15f, 0.32f, 0.92f), true));
  button->colors.normalColor = eng::Color(0.88f, 0.92f, 1.0f, 1.0f);
  button->colors.highlightedColor = eng::Color(0.95f, 0.96f, 1.0f, 1.0f);
  button->colors.pressedColor = eng::Color(0.75f, 0.75f, 0.85f, 1.0f);
  button->colors.selectedColor = menu_parts::kAmber;
  button->colors.disabledColor = eng::Color(0.80f, 0.85f, 1.0f, 0.85f);
  auto* menuButton = go->AddComponent<MenuButton>();
  menuButton->useIntervalBetweenSelectAndClickOnMobile = true;
  return menuButton;
}

eng::GameObject* MakeRowObject(const char* name, eng::GameObject* parent, eng::Vec2 size) {
  return MakeUIRect(name, parent, {0, 0}, size)->GetGameObject();
}

}  // namespace qv
