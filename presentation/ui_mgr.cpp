#include "presentation/ui_mgr.h"

#include <algorithm>

#include "engine/game_object.h"

namespace qv {

bool BasePanel::IsShowing() const { return GetGameObject() && GetGameObject()->ActiveInHierarchy(); }

void UIMgr::OnInit() {
  std::vector<BasePanel*> found;
  GetGameObject()->GetComponentsInChildren(found, true);
  for (BasePanel* panel : found) RegisterPanel(panel);
}

void UIMgr::RegisterPanel(BasePanel* panel) {
  if (!panel) return;
  if (std::find(panels_.begin(), panels_.end(), eng::Ref<BasePanel>(panel)) != panels_.end()) return;
  panels_.emplace_back(panel);
}

}  // namespace qv
