#pragma once
// What the object controller asks of the bullets in its force-field list:
// once per stage step, in the collision pass before any other test, each
// acts on the enemy bullets it overlaps. It may despawn bullets (blanking
// their slots) but never adds to the list.

#include "stg/bullet_object.h"
#include "stg/obj_list.h"

namespace qv {

class BulletObject;

class ForceField {
 public:
  virtual void ApplyToBullets(ObjList<BulletObject>& bullets) = 0;

 protected:
  ~ForceField() = default;
};

}  // namespace qv
