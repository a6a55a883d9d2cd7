#pragma once
// Base of the pickup items: registered in the stage's item list while
// spawned.

#include "stg/base_object.h"
#include "engine/math_types.h"
#include "stg/item_types.h"

namespace qv {

class ItemObject : public BaseObject {
 public:
  // Places an item taken from the pool before it is spawned.
  virtual void SetPosition(const eng::Vec3& position);
  // The position through SetPosition, then the rotation.
  void SetPositionAndRotation(const eng::Vec3& position, const eng::Quat& rotation);

 protected:
  ItemObject() = default;
  // Items that override these call the base versions.
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;

 private:
  void LeaveList();
};

// How play-field code takes an item from the item pools without knowing the
// factory: the item factory installs it. Null (nothing dropped) until then.
struct ItemDrops {
  static inline ItemObject* (*acquire)(DropItemType type) = nullptr;
};

}  // namespace qv
