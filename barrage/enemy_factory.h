#pragma once
// One pool per enemy template, under the stage's enemy holder.

#include <memory>
#include <unordered_map>

#include "engine/routine.h"
#include "engine/template.h"
#include "stg/scene_pool.h"

namespace qv {

class EnemyObject;

class EnemyFactory {
 public:
  using TemplatePtr = std::shared_ptr<const eng::ObjectTemplate>;

  eng::Routine Preload();
  // Null for an absent template or one without an enemy component.
  EnemyObject* Acquire(const TemplatePtr& tpl);
  // Destroys the enemy when its pool is gone.
  void Release(EnemyObject* enemy);
  void Clear() { m_EnemyPoolDic.clear(); }

 private:
  static EnemyObject* CreateEnemy(TemplatePtr tpl);
  scene_pool::KeyedPools<EnemyObject> m_EnemyPoolDic;
};

}  // namespace qv
