/*
 * Drives an orb enemy whose ring turns by a fixed angle on each step it is spawned and whose
 * middle sprite appears when enemyFrame reaches a set value. Spawning squares the ring up again,
 * and both spawning and despawning hide the middle sprite, so a reused object starts with the same
 * look.
 */
#include "barrage/multi_sprite_enemies.h"

#include "engine/game_object.h"

namespace qv {

void EnemyObject_CS_MultiSprites::Describe(eng::FieldList<EnemyObject_CS_MultiSprites>& f) {
  f.Add("spriteRendererInfos", &EnemyObject_CS_MultiSprites::spriteRendererInfos);
}

void CustomEnemy_FireYingYangYu::Describe(eng::FieldList<CustomEnemy_FireYingYangYu>& f) {
  f.Base<EnemyObject_CS_MultiSprites>()
      .Add("rotateRoot", &CustomEnemy_FireYingYangYu::rotateRoot)
      .Add("midSpriteRenderer", &CustomEnemy_FireYingYangYu::midSpriteRenderer)
      .Add("showMidSpriteAtFrame", &CustomEnemy_FireYingYangYu::showMidSpriteAtFrame);
}

void CustomEnemy_FireYingYangYu::SetMidShown(bool shown) {
  if (eng::SpriteRenderer* mid = midSpriteRenderer.Get()) mid->GetGameObject()->SetActive(shown);
}

void CustomEnemy_FireYingYangYu::OnSpawn() {
  EnemyObject_CS_MultiSprites::OnSpawn();
  if (eng::Transform* root = rotateRoot.Get()) root->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  SetMidShown(false);
}

void CustomEnemy_FireYingYangYu::OnDespawn() {
  EnemyObject_CS_MultiSprites::OnDespawn();
  SetMidShown(false);
}

void CustomEnemy_FireYingYangYu::OnUpdate() {
  EnemyObject_CS_MultiSprites::OnUpdate();
  // The base update can despawn the enemy; going on after that could show the middle sprite again
  // on an object already put away.
  if (!IsSpawned()) return;
  if (eng::Transform* root = rotateRoot.Get()) {
    const eng::Vec3 e = root->GetLocalEulerAngles();
    root->SetLocalEulerAngles({e.x, e.y, e.z + kTurnPerStep});
  }
  if (enemyFrame == showMidSpriteAtFrame) SetMidShown(true);
}

}  // namespace qv
