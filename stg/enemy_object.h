#pragma once
// Base of every enemy and of the boss body.

#include "stg/base_object.h"
#include "stg/obj_controller.h"

namespace qv {

class EnemyObject : public BaseObject {
 public:
  // Once per stage step, last in the collision pass, with the live player
  // shots. May despawn shots but never adds to or removes from the list.
  virtual void CheckPlayerBulletHits(ObjList<MyBulletObjectBase>& playerBullets) = 0;

 protected:
  EnemyObject() = default;
};

}  // namespace qv
