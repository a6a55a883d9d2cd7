#pragma once
// The registries of the running stage: its play-field objects and its logic
// tasks. The stage clock derives from this and publishes itself while it
// lives, so play-field code registers with the stage without knowing the
// stage flow. Main thread only.

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "stg/logic_task.h"
#include "stg/obj_controller.h"

namespace qv {

class StageRegistry : public eng::Behaviour {
 public:
  ObjController objController;
  LogicObjController logicObjController;
  // Parents under which the factories place what they spawn; set in the scene.
  eng::Ref<eng::Transform> bulletHolder;
  eng::Ref<eng::Transform> emitterHolder;
  eng::Ref<eng::Transform> effectHolder;
  eng::Ref<eng::Transform> enemyHolder;
  eng::Ref<eng::Transform> itemHolder;

  // The running stage's registries, or null outside a stage.
  static StageRegistry* Running() { return running_.Get(); }
  static ObjController* Objects() {
    StageRegistry* stage = Running();
    return stage ? &stage->objController : nullptr;
  }
  static LogicObjController* LogicTasks() {
    StageRegistry* stage = Running();
    return stage ? &stage->logicObjController : nullptr;
  }

 protected:
  // Stages that override these call the base versions.
  void Awake() override { running_ = this; }
  void OnDestroy() override {
    if (running_.Get() == this) running_.Reset();
  }

 private:
  static inline eng::Ref<StageRegistry> running_;
};

}  // namespace qv
