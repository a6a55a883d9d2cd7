/*
 * Keeps enemies in per-template pools, waking them on the way out and passing the running stage's
 * holder along when they are made or returned.
 */
#include "barrage/enemy_factory.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "stg/enemy_object.h"
#include "stg/stage_registry.h"

namespace qv {

namespace {
eng::Transform* EnemyHolder() {
  // Looked up afresh on each call, so the holder follows the running stage; null when none runs.
  StageRegistry* director = StageRegistry::Running();
  return director ? director->enemyHolder.Get() : nullptr;
}
}  // namespace

eng::Routine EnemyFactory::Preload() { co_return; }

EnemyObject* EnemyFactory::CreateEnemy(TemplatePtr tpl) {
  return scene_pool::Instantiate<EnemyObject>(tpl, EnemyHolder(), false, "enemy");
}

EnemyObject* EnemyFactory::Acquire(const TemplatePtr& tpl) {
  EnemyObject* enemy = scene_pool::Get(m_EnemyPoolDic, tpl, &CreateEnemy);
  if (enemy) enemy->GetGameObject()->SetActive(true);
  return enemy;
}

void EnemyFactory::Release(EnemyObject* enemy) { scene_pool::Release(m_EnemyPoolDic, enemy, EnemyHolder()); }

}  // namespace qv
