#include "presentation/ui_mgr.h"

#include <algorithm>

#include "engine/game_object.h"
#include "presentation/hud.h"

namespace qv {

bool BasePanel::IsShowing() const { return GetGameObject() && GetGameObject()->ActiveInHierarchy(); }

void UIMgr::OnInit() {
  std::vector<BasePanel*> found;
  GetGameObject()->GetComponentsInChildren(found, true);
  for (BasePanel* panel : found) RegisterPanel(panel);
  statusHandler_ = GameEvents::PlayerStatusChanged.Add([this](const PlayerStatusChangedArgs& args) {
    if (PeekInstance() != this) return;
    if (Panel_PlayUI* hud = GetPanel<Panel_PlayUI>()) hud->ShowStatusChange(args.field);
  });
}

void UIMgr::OnDestroy() {
  GameEvents::PlayerStatusChanged.Remove(statusHandler_);
  SceneSingleton<UIMgr>::OnDestroy();
}

void UIMgr::RegisterPanel(BasePanel* panel) {
  if (!panel) return;
  if (std::find(panels_.begin(), panels_.end(), eng::Ref<BasePanel>(panel)) != panels_.end()) return;
  panels_.emplace_back(panel);
}

}  // namespace qv
