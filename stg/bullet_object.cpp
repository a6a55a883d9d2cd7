/*
 * Puts a bullet in the stage's enemy or player-side list while it is spawned, and ends its life on
 * a hit or an erase.
 */
#include "stg/bullet_object.h"

#include "engine/transform.h"
#include "stg/item_object.h"
#include "stg/stage_registry.h"

namespace qv {

void BulletObject::Register() {
  ObjController* objects = JoinStage();
  if (!objects) return;
  if (isPlayerSide)
    objects->AddPlayerSideBullet(this);
  else
    objects->AddBullet(this);
}

// Picks the list by isPlayerSide again, so the flag must not change while the bullet is
// registered.
void BulletObject::Unregister() {
  ObjController* objects = LeaveStage();
  if (!objects) return;
  if (isPlayerSide)
    objects->RemovePlayerSideBullet(this);
  else
    objects->RemoveBullet(this);
}

// Pooled bullets keep their old flags, so both are cleared before the controller can see the
// bullet.
void BulletObject::OnSpawn() {
  hasHit = false;
  grazed = false;
  Register();
}

void BulletObject::OnDespawn() { Unregister(); }

void BulletObject::OnDestroyed() { Unregister(); }

void BulletObject::OnHitPlayer() {
  // A bullet already gone must not be recycled twice.
  if (!IsSpawned()) return;
  hasHit = true;
  if (IsDestroyedOnHit()) {
    Despawn();
    Recycle();
  }
}

void BulletObject::Erase(bool dropItem) {
  if (!IsSpawned()) return;
  // Item and effect come first, while the bullet has not yet been handed back for reuse.
  if (dropItem) DropEraseItem();
  PlayEraseEffect();
  Despawn();
  Recycle();
}

void BulletObject::DropEraseItem() {
  if (!ItemDrops::acquire) return;
  ItemObject* item = ItemDrops::acquire(DropItemType::BulletScore);
  if (!item) return;
  item->SetPositionAndRotation(GetTransform()->GetPosition(), eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  item->Spawn();
}

}  // namespace qv
