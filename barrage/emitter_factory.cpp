/*
 * Builds emitters in code and reuses them through a pool: an acquired one gets its side flags and
 * an active object, a released one is parked under the running stage's holder.
 */
#include "barrage/emitter_factory.h"

#include "barrage/emitter_object_cs.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "stg/stage_registry.h"

namespace qv {

namespace {
eng::Transform* EmitterHolder() {
  StageRegistry* director = StageRegistry::Running();
  return director ? director->emitterHolder.Get() : nullptr;
}
}  // namespace

EmitterFactory::EmitterFactory() : m_EmitterPool([] { return CreateEmitter(); }) {}

eng::Routine EmitterFactory::Preload() { co_return; }

EmitterObject_CS* EmitterFactory::CreateEmitter() {
  eng::GameObject* go = eng::GameObject::Create("emitter");
  // With no running stage there is no holder, and the new object stays without a parent.
  if (eng::Transform* holder = EmitterHolder()) go->GetTransform()->SetParent(holder, false);
  auto* emitter = go->AddComponent<EmitterObject_CS>();
  emitter->Initialize();
  return emitter;
}

EmitterObject_CS* EmitterFactory::AcquireWithFlags(bool stage, bool playerSide) {
  EmitterObject_CS* emitter = m_EmitterPool.Get();
  if (!emitter) return nullptr;
  emitter->SetStageEmitter(stage);
  emitter->SetIsPlayerSide(playerSide);
  emitter->GetGameObject()->SetActive(true);
  return emitter;
}

void EmitterFactory::Release(EmitterObject_CS* emitter) {
  // Parking depends on the pool accepting the emitter, so one already released is not moved again.
  if (emitter && m_EmitterPool.Release(emitter)) scene_pool::Park(emitter, EmitterHolder());
}

}  // namespace qv
