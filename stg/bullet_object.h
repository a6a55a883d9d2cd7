#pragma once
// Enemy bullets and lasers, the shots of player-side emitters and the
// player's own shots: registration with the object controller, the hit and
// graze flags the plane's collision check reads and sets, and erasing.

#include "stg/base_object.h"

namespace qv {

class BulletObject : public BaseObject {
 public:
  // Hit its target at least once since it spawned.
  bool hasHit = false;
  bool grazed = false;
  // Inside its spawn delay: invisible and not hittable.
  bool isSpawning = false;
  // Fired from the player's side; decides the controller list.
  bool isPlayerSide = false;

  virtual void Register();
  virtual void Unregister();
  // A bullet that cannot be erased can hit again.
  virtual bool CanHit() const { return !(hasHit && IsErasable()); }
  // It hit its target. Does nothing once despawned.
  virtual void OnHitPlayer();
  virtual bool CanGraze() const { return !grazed; }
  virtual void OnGrazed() { grazed = true; }
  virtual bool IsDestroyedOnHit() const { return true; }
  virtual bool IsErasable() const { return true; }
  // Cancelled by a bomb, a clear or a death event. Does nothing once despawned.
  virtual void Erase(bool dropItem);
  // A bullet-score item where the bullet is.
  virtual void DropEraseItem();
  virtual void PlayEraseEffect() {}

 protected:
  BulletObject() = default;
  // Bullets that override these call the base versions.
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;
};

}  // namespace qv
