#pragma once
// Every menu button below an object (inactive ones too, in hierarchy order),
// each hooked to the menu's click, select and cancel handlers.

#include <functional>
#include <vector>

#include "engine/object.h"
#include "presentation/menu_widgets.h"

namespace qv {

inline std::vector<eng::Ref<MenuButton>> HookMenuButtons(eng::GameObject* root, const MenuButton::Handler& onClick,
                                                         const MenuButton::Handler& onSelect,
                                                         const MenuButton::Handler& onCancel) {
  std::vector<MenuButton*> found;
  root->GetComponentsInChildren(found, true);
  std::vector<eng::Ref<MenuButton>> buttons;
  for (MenuButton* b : found) {
    buttons.emplace_back(b);
    b->onClick = onClick;
    b->onSelect = onSelect;
    b->onCancel = onCancel;
  }
  return buttons;
}

}  // namespace qv
