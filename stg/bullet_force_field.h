#pragma once
// Bullets that push or bend the enemy bullets around them. They sit in the
// object controller's force-field list only.

#include "stg/bullet_object.h"
#include "stg/obj_controller.h"

namespace qv {

class BulletObject_CS_ForceFieldBase : public BulletObject {
 public:
  // Once per stage step, in the collision pass, before any other test. May
  // despawn bullets (blanking their slots) but never adds to the list.
  virtual void ApplyToBullets(ObjList<BulletObject>& bullets) = 0;

 protected:
  BulletObject_CS_ForceFieldBase() = default;
};

}  // namespace qv
