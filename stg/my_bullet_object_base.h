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
  // What one hit on an enemy takes off it.
  virtual float GetEffectiveDamage() const { return 0.0f; }
  // The shot registers its hit on an enemy (by default as a bullet hit).
  virtual void OnHitEnemy(EnemyObject*) { OnHitPlayer(); }

 protected:
  MyBulletObjectBase() = default;
};

}  // namespace qv
