#pragma once
// The play scene's stage clock. It publishes itself in GameContext while it
// lives and owns the stage's controllers; the step driver, the frame count and
// the shake join it with the fixed-step driver.

#include "barrage/obj_controller.h"
#include "engine/behaviour.h"
#include "flow/logic_task.h"

namespace qv {

class StageDirector : public eng::Behaviour {
 public:
  ObjController objController;
  LogicObjController logicObjController;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace qv
