#include "stg/bullet_object.h"

#include "stg/item_object.h"
#include "engine/transform.h"
#include "stg/game_context.h"
#include "stg/stage_registry.h"

namespace qv {

void BulletObject::Register() {
  StageRegistry* director = StageRegistry::Running();
  if (!director) return;
  if (isPlayerSide)
    director->objController.AddPlayerSideBullet(this);
  else
    director->objController.AddBullet(this);
}

void BulletObject::Unregister() {
  StageRegistry* director = StageRegistry::Running();
  if (!director) return;
  if (isPlayerSide)
    director->objController.RemovePlayerSideBullet(this);
  else
    director->objController.RemoveBullet(this);
}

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
