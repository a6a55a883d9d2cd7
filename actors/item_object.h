#pragma once
// Base of the pickup items: registered in the stage's item list while
// spawned. Movement, collection and values grow here with the items.

#include "barrage/base_object.h"

namespace qv {

class StageDirector;

class ItemObject : public BaseObject {
 protected:
  ItemObject() = default;
  // Items that override these call the base versions.
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;

 private:
  // Leaves the list of the director it joined, whichever is published later.
  void LeaveList();
  eng::Ref<StageDirector> registeredWith_;
};

}  // namespace qv
