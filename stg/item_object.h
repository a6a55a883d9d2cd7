#pragma once
// Base of the pickup items: registered in the stage's item list while
// spawned.

#include "stg/base_object.h"

namespace qv {

class ItemObject : public BaseObject {
 protected:
  ItemObject() = default;
  // Items that override these call the base versions.
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;
};

}  // namespace qv
