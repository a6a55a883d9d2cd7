#pragma once
// Base of the player plane. At most one lives at a time; while spawned it is
// registered in the stage's plane list and published as GameContext::player,
// and it publishes its world and screen position every step.

#include <cstdint>

#include "stg/base_object.h"
#include "stg/obj_controller.h"
#include "engine/object.h"
#include "stg/game_types.h"

namespace qv {

class StageRegistry;

class MyPlaneBuffController;

enum class PlaneLifeState : std::int32_t { Alive = 0, PreDead = 1, Dead = 2 };

class MyPlaneObject : public BaseObject_MultiAlpha {
 public:
  PlaneLifeState lifeState = PlaneLifeState::Alive;
  // Power level at the last refresh, 1 to 4.
  std::int32_t powerLevel = 1;
  // The star-gauge buff controller among the plane's child components.
  eng::Ref<MyPlaneBuffController> buffController;

  virtual PlayerCharacter GetCharacter() const = 0;
  // Once per stage step in the collision pass, for the first registered
  // plane only. May despawn and recycle objects (blanking their slots) but
  // never adds to or removes from the lists it is given.
  virtual void CheckCollisions(ObjList<BulletObject>& enemyBullets, ObjList<EnemyObject>& enemies,
                               ObjList<ItemObject>& items) = 0;

  bool IsAlive() const { return lifeState == PlaneLifeState::Alive; }
  // Takes the power level from the player status; a rise queues its sound.
  void RefreshPowerLevel();
  // The respawn's entry: moves to target over the frames with input off.
  virtual void StartGlide(eng::Vec2 target, std::int32_t frames) {}
  // A stage starts: the frame count restarts and a running invincibility ends.
  virtual void OnStageStart() {}
  // Hits are ignored for the frames; blinking shows it.
  virtual void SetInvincible(std::int32_t frames, bool blink) {}

 protected:
  MyPlaneObject() = default;
  // Planes that override these call the base versions.
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;
  // Publishes the plane's world and screen position every step.
  void OnUpdate() override;
  // Rebuilds what depends on the power level (the option planes).
  virtual void OnPowerLevelChanged() {}

 private:
  // Leaves the list of the director it joined, whichever is published later.
  void LeaveList();
};

}  // namespace qv
