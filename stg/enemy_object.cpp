/*
 * Turns the player shots touching an enemy into one damage call, scatters its drops, and ties its
 * place in the stage's enemy list to its lifetime. CheckPlayerBulletHits sums the hits and hands
 * them to ApplyHit, which ends in the virtual TakeDamage. DropItems has to run before the despawn,
 * which empties the list it reads.
 */
#include "stg/enemy_object.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/transform.h"
#include "stg/item_object.h"
#include "stg/my_bullet_object_base.h"
#include "stg/sound_effects.h"
#include "stg/stage_registry.h"
#include "stg/stg_random.h"

namespace qv {

void EnemyObject::CheckPlayerBulletHits(ObjList<MyBulletObjectBase>& shots) {
  if (!IsAlive()) return;
  float normal = 0.0f, spell = 0.0f;
  std::int32_t count = 0;
  // Read once, so shots appended during the walk are not tested in it.
  const std::size_t n = shots.items.size();
  for (std::size_t i = 0; i < n; ++i) {
    MyBulletObjectBase* shot = shots.items[i];
    if (!shot || !shot->CanHit() || !shot->HitTestObject(this)) continue;
    // Kind and damage are read before OnHitPlayer, so the sums do not depend on what the hit does
    // to the shot.
    const bool isSpell = shot->IsSpell();
    const float damage = shot->GetEffectiveDamage();
    shot->OnHitPlayer();
    ++count;
    (isSpell ? spell : normal) += damage;
  }
  if (count > 0) ApplyHit(DamageInfo(normal, spell, count));
}

void EnemyObject::ApplyHit(const DamageInfo& info) {
  SoundEffects::QueueSE("se_damage01");
  TakeDamage(info);
}

void EnemyObject::DropItems() {
  if (dropItems.empty()) return;
  const eng::Vec3 p = GetTransform()->GetPosition();
  std::int64_t total = 0;
  for (const ItemInfo& d : dropItems) total += std::max(0, d.count);
  // One item gets 0, two get 10, and twelve or more stay at 60; the 64-bit total keeps large
  // counts from overflowing.
  const float spread = total < 2 ? 0.0f : static_cast<float>(std::min<std::int64_t>(5 * total, 60));
  std::int32_t left = kMaxDropItems;
  for (const ItemInfo& d : dropItems) {
    if (d.count <= 0) continue;
    const bool lone = d.count == 1 && (d.type == DropItemType::Spell || d.type == DropItemType::Life ||
                                       d.type == DropItemType::StarShard);
    // One Life beside ten ScorePoint items lands exactly on the enemy, while the others scatter up
    // to 55 on each axis.
    const float s = lone ? 0.0f : spread;
    std::int32_t count = d.count;
    if (count > left) {
      static bool logged = false;
      if (!logged) {
        logged = true;
        eng::Log::Error("EnemyObject: drops above {0} items; the rest are not dropped", kMaxDropItems);
      }
      // With entries of 2000 and 100, the second is cut to 48 and later ones get none.
      count = left;
    }
    left -= count;
    for (std::int32_t k = 0; k < count; ++k) {
      ItemObject* item = SpawnItem(d.type);
      const float dx = StgRandom::Range(-s, s);
      const float dy = StgRandom::Range(-s, s);
      if (!item) continue;
      item->SetPosition({p.x + dx, p.y + dy, 0.0f});
      item->Spawn();
    }
  }
}

ItemObject* EnemyObject::SpawnItem(DropItemType type) {
  return ItemDrops::acquire ? ItemDrops::acquire(type) : nullptr;
}

void EnemyObject::Register() {
  if (ObjController* objects = StageRegistry::Objects()) objects->AddEnemy(this);
}

void EnemyObject::Unregister() {
  if (ObjController* objects = StageRegistry::Objects()) objects->RemoveEnemy(this);
}

void EnemyObject::OnSpawn() {
  BaseObject::OnSpawn();
  collisionDisabled = false;
  Register();
}

void EnemyObject::OnDespawn() {
  BaseObject::OnDespawn();
  Unregister();
  dropItems.clear();
}

void EnemyObject::OnDestroyed() {
  BaseObject::OnDestroyed();
  Unregister();
}

}  // namespace qv
