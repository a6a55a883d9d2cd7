#include "barrage/enemy_factory.h"

#include "stg/enemy_object.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "stg/game_context.h"
#include "stg/stage_registry.h"

namespace qv {

namespace {
eng::Transform* EnemyHolder() {
  StageRegistry* director = StageRegistry::Running();
  return director ? director->enemyHolder.Get() : nullptr;
}
}  // namespace

eng::Routine EnemyFactory::Preload() { co_return; }

EnemyObject* EnemyFactory::CreateEnemy(TemplatePtr tpl) {
  eng::GameObject* go = tpl->Instantiate(EnemyHolder(), false);
  if (!go) return nullptr;
  EnemyObject* enemy = go->GetComponent<EnemyObject>();
  if (!enemy) {
    eng::Log::Error("EnemyFactory: '{0}' has no enemy component", tpl->Source());
    eng::Destroy(go);
    return nullptr;
  }
  enemy->Initialize();
  return enemy;
}

EnemyObject* EnemyFactory::Acquire(const TemplatePtr& tpl) {
  if (!tpl) return nullptr;
  const std::int32_t key = TemplatePoolKey::Of(*tpl);
  auto& pool = m_EnemyPoolDic[key];
  if (!pool) pool = std::make_unique<Pool>(&CreateEnemy, tpl);
  EnemyObject* enemy = pool->Get();
  if (!enemy) return nullptr;
  enemy->poolID = key;
  enemy->GetGameObject()->SetActive(true);
  return enemy;
}

void EnemyFactory::Release(EnemyObject* enemy) {
  if (!enemy) return;
  auto it = m_EnemyPoolDic.find(enemy->poolID);
  if (it == m_EnemyPoolDic.end()) {
    enemy->DestroySelf();
    return;
  }
  if (!it->second->Release(enemy)) return;
  eng::GameObject* go = enemy->GetGameObject();
  go->SetActive(false);
  eng::Transform* holder = EnemyHolder();
  if (holder && go->GetTransform()->GetParent() != holder) go->GetTransform()->SetParent(holder, false);
}

}  // namespace qv
