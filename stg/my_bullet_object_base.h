#pragma once
// Base of every player shot and bomb.

#include "stg/bullet_object.h"
#include "stg/obj_controller.h"

namespace qv {

class MyBulletObjectBase : public BulletObject {
 public:
  // Once per stage step for every registered shot, in the collision pass.
  // Ordinary shots cancel nothing; bombs erase the enemy bullets they touch.
  virtual void CancelBullets(ObjList<BulletObject>& enemyBullets) {}
  virtual bool IsSpell() const { return false; }
  // The damage it deals: nothing unless fired while the current stage plays.
  virtual float GetEffectiveDamage() const { return 0.0f; }

 protected:
  MyBulletObjectBase() = default;
};

}  // namespace qv
