/*
 * Builds a UI root with the menu input module, the title and the touch controls, then picks what
 * to show from the step number. The local panel pointers are filled inside the BuildUIRoot
 * callback, so panels can be shown only after it returns. Steps 1 and 2 show the plain title first
 * and open their submenu from a timer; other steps finish at once.
 */
#include "menus/title_preview.h"

#include "engine/game_object.h"
#include "engine/tween/tween.h"
#include "menus/character_select_menu.h"
#include "menus/my_standalone_input_module.h"
#include "menus/old_title_menu.h"
#include "menus/panel_virtual_button.h"
#include "menus/rank_select_menu.h"
#include "menus/title_menu.h"
#include "menus/title_panels_builder.h"
#include "menus/touch_controls_builder.h"
#include "presentation/ui_root_builder.h"

namespace qv {

void StartTitlePreview(int step) {
  Qvn_Panel_MainMenu* title = nullptr;
  Panel_VirtualButton* touch = nullptr;
  Panel_MainMenu* older = nullptr;
  UIRoot ui = BuildUIRoot([&](UIRoot& root) {
    InstallMenuInputModule(root);
    title = BuildTitlePanels(root.titleLayer);
    touch = BuildTouchControls(root.touchLayer);
    // The older set sits beside the live title, as a test scene holds it.
    if (step == 4) older = BuildOldTitlePanels(root.titleLayer);
  });
  if (!title || !ui.manager) return;
  if (older) {
    title->GetGameObject()->SetActive(false);
    ui.manager->ShowPanel(older);
    return;
  }
  ui.manager->ShowPanel(title);
  if (step == 3 && touch) ui.manager->ShowPanel(touch);
  if (step < 1 || step > 2) return;
  // The timer fires 2.2 seconds later, so it holds a Ref, not the raw pointer, and does nothing if
  // the title is gone by then.
  eng::Ref<Qvn_Panel_MainMenu> ref(title);
  // Open the screen once the intro is over.
  eng::Tweens::Float(0, 1, 2.2f, [](float) {}).OnComplete([ref, step] {
    Qvn_Panel_MainMenu* p = ref.Get();
    if (!p) return;
    p->menuButtonCtrl->SlideOut(false, {});
    Qvn_RankSelectMenuCtrl* rank = p->rankSelectMenuCtrl.Get();
    if (step == 1) {
      rank->Open([] {});
    } else {
      p->characterSelectMenuCtrl->Open([] {});
    }
  });
}

}  // namespace qv
