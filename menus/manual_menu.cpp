/*
 * Switches the manual's pages as the tab selection moves and fades the whole screen in and out. A
 * tab's select event goes through the name table to ShowContent, which leaves only the matching
 * page active. Open stores the handler that cancel later runs. Both fades share one tween handle
 * and finish in EndFade, while OnDisable clears the busy state when a fade is cut short.
 */
#include "menus/manual_menu.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "menus/menu_build_parts.h"
#include "menus/menu_button_list.h"
#include "presentation/menu_widgets.h"
#include "stg/sound_effects.h"

namespace qv {

const std::vector<std::pair<std::string, std::string>>& Qvn_ManualMenuCtrl::TabPages() {
  static const std::vector<std::pair<std::string, std::string>> kPages = {
      {"btn_GameControl", "content_GameControl"},     {"btn_Story", "content_Story"},
      {"btn_GameInterface", "content_GameInterface"}, {"btn_StarField", "content_StarField"},
      {"btn_AboutItem", "content_AboutItem"},         {"btn_AboutScore", "content_AboutScore"},
  };
  return kPages;
}

void Qvn_ManualMenuCtrl::Init() {
  // Awake and Open both come here, whichever is first; the flag keeps the tabs from being hooked
  // again.
  if (initialised_) return;
  initialised_ = true;
  // The click handler is left empty because pages follow the selection.
  tabs = HookMenuButtons(
      GetGameObject(), {}, [this](MenuButton* t) { OnTabSelect(t); }, [this](MenuButton*) { OnTabCancel(); });
}

void Qvn_ManualMenuCtrl::OnTabSelect(MenuButton* tab) {
  ShowPageForButton(tab);
  if (!selectFeedback) return;
  SoundEffects::PlaySE("se_select00");
  tab->Shake(false);
}

void Qvn_ManualMenuCtrl::ShowPageForButton(MenuButton* tab) {
  if (!tab) return;
  const std::string& name = tab->GetGameObject()->GetName();
  // A button missing from the table leaves the current page showing.
  for (const auto& [button, page] : TabPages())
    if (button == name) {
      ShowContent(page);
      return;
    }
}

void Qvn_ManualMenuCtrl::ShowContent(const std::string& name) {
  for (const auto& ref : contentObjects)
    if (eng::GameObject* page = ref.Get()) page->SetActive(page->GetName() == name);
}

void Qvn_ManualMenuCtrl::SelectByIndex(int index, bool feedback) {
  if (tabs.empty()) return;
  // With six tabs, -1 and 6 both fall back to the first.
  if (index < 0 || index >= static_cast<int>(tabs.size())) index = 0;
  MenuButton* tab = tabs[static_cast<std::size_t>(index)].Get();
  if (!tab) return;
  const bool old = selectFeedback;
  // Select relies on OnTabSelect reading this flag, so the earlier value returns only afterwards.
  selectFeedback = feedback;
  if (tab->IsSelected()) {
    OnTabSelect(tab);  // already selected: no select event, the page still has to show
  } else {
    tab->Select();
  }
  selectFeedback = old;
}

void Qvn_ManualMenuCtrl::OnTabCancel() {
  SoundEffects::PlaySE("se_cancel00");
  Close();
  // Moved to a local so that a handler which reopens the screen can store a new onBack_ without
  // replacing the function being run. It runs as the fade-out starts, not once the screen is
  // hidden.
  std::function<void()> back = std::move(onBack_);
  if (back) back();
}

void Qvn_ManualMenuCtrl::Open(std::function<void()> back) {
  Init();
  // A closing fade still running would otherwise end by deactivating the screen just reopened.
  fade_.Kill();
  GetGameObject()->SetActive(true);
  onBack_ = std::move(back);
  SelectByIndex(0, false);
  isBusy_ = true;
  eng::CanvasGroup* group = canvasGroup.Get();
  if (group) group->SetAlpha(0.0f);
  eng::Ref<Qvn_ManualMenuCtrl> self(this);
  fade_ = menu_parts::FadeGroup(group, 1.0f, kFadeTime).SetLink(self).OnComplete([self] {
    if (auto* m = self.Get()) m->EndFade(false);
  });
}

void Qvn_ManualMenuCtrl::Close() {
  fade_.Kill();
  isBusy_ = true;
  eng::Ref<Qvn_ManualMenuCtrl> self(this);
  fade_ = menu_parts::FadeGroup(canvasGroup.Get(), 0.0f, kFadeTime).SetLink(self).OnComplete([self] {
    if (auto* m = self.Get()) m->EndFade(true);
  });
}

void Qvn_ManualMenuCtrl::EndFade(bool hide) {
  fade_ = {};
  isBusy_ = false;
  if (hide) GetGameObject()->SetActive(false);
}

void Qvn_ManualMenuCtrl::OnDisable() {
  fade_.Kill();
  fade_ = {};
  isBusy_ = false;
}

}  // namespace qv
