#pragma once
// Base of every player shot and bomb. Registered in the stage's player-shot
// list while spawned; a shot does damage only in the stage it was fired in.

#include <cstdint>

#include "stg/bullet_object.h"
#include "stg/obj_list.h"

namespace qv {

class EnemyObject;

class MyBulletObjectBase : public BulletObject {
 public:
  // The stage the shot was spawned in; -1 when none (outside a play state).
  std::int32_t spawnStage = -1;

  virtual float GetDamage() const { return 0.0f; }
  // Once per stage step for every registered shot, in the collision pass.
  // Ordinary shots cancel nothing; bombs erase the enemy bullets they touch.
  virtual void CancelBullets(ObjList<BulletObject>& enemyBullets) {}
  virtual bool IsSpell() const { return false; }
  // Fired in the stage that runs now (always, with no stage sequence).
  bool IsCurrentSession() const;
  // What one hit on an enemy takes off it.
  virtual float GetEffectiveDamage() const { return IsCurrentSession() ? GetDamage() : 0.0f; }
  // The shot registers its hit on an enemy (by default as a bullet hit).
  virtual void OnHitEnemy(EnemyObject*) { OnHitPlayer(); }

  void Register() override;
  void Unregister() override;

 protected:
  MyBulletObjectBase() = default;
  void OnInitialized() override;
  void OnSpawn() override;
  void OnDespawn() override;
};

}  // namespace qv
