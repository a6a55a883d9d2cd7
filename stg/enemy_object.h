#pragma once
// Base of every enemy and of the boss body: registered with the stage while
// spawned, takes one summed hit per step from the player shots, can be made
// intangible, and scatters its drops.

#include <cstdint>
#include <vector>

#include "stg/base_object.h"
#include "stg/damage_info.h"
#include "stg/item_types.h"
#include "stg/obj_list.h"

namespace qv {

class ItemObject;
class MyBulletObjectBase;

class EnemyObject : public BaseObject {
 public:
  struct ItemInfo {
    DropItemType type = DropItemType::ScorePoint;
    std::int32_t count = 0;
  };

  // Read directly by the bombs; cleared at every spawn.
  bool collisionDisabled = false;
  // Filled by the derived class at set-up, emptied at every despawn.
  std::vector<ItemInfo> dropItems;

  // Once per stage step, last in the collision pass, with the live player
  // shots: every shot that touches the enemy this step lands, and they reach
  // TakeDamage as one hit with one sound.
  virtual void CheckPlayerBulletHits(ObjList<MyBulletObjectBase>& playerBullets);
  virtual void TakeDamage(const DamageInfo& info) {}
  virtual bool IsAlive() const { return true; }
  virtual void Kill(bool dropItems, bool fireEvents) {}
  // Scatters dropItems around the enemy: wider for more items, never for a
  // lone spell, life or star shard item. Two draws per item in any case.
  virtual void DropItems();

  bool IsCollisionDisabled() const override { return collisionDisabled || BaseObject::IsCollisionDisabled(); }

  void Register();
  void Unregister();
  // The hit sound, then TakeDamage. The bombs call it too.
  void ApplyHit(const DamageInfo& info);
  void SetCollisionDisabled(bool disabled) { collisionDisabled = disabled; }
  bool GetCollisionDisabled() const { return collisionDisabled; }
  ItemObject* SpawnItem(DropItemType type);

  // Above this many items one drop list is cut short (logged once).
  static constexpr std::int32_t kMaxDropItems = 2048;

 protected:
  EnemyObject() = default;
  // Enemies that override these call the base versions.
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;
};

}  // namespace qv
