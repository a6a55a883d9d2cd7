#pragma once
// The panel manager of the first scene's UI root and the panel base. Panels
// under the manager's object are registered when it initialises; panels made
// later register themselves through RegisterPanel. A panel shows while its
// object is active.

#include <vector>

#include "core/scene_singleton.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "stg/game_events.h"

namespace qv {

class BasePanel : public eng::Behaviour {
 public:
  virtual bool IsShowing() const;
};

class UIMgr : public SceneSingleton<UIMgr> {
 public:
  // The registered panel of class T, or null.
  template <typename T>
  T* GetPanel() const {
    for (const auto& ref : panels_)
      if (auto* panel = dynamic_cast<T*>(ref.Get())) return panel;
    return nullptr;
  }
  void RegisterPanel(BasePanel* panel);

 protected:
  // Also hands every player status change to the registered HUD.
  void OnInit() override;
  void OnDestroy() override;

 private:
  std::vector<eng::Ref<BasePanel>> panels_;  // in registration order
  eng::Event<const PlayerStatusChangedArgs&>::HandlerId statusHandler_ = 0;
};

}  // namespace qv
