/*
 * Keeps an effect in the running stage's effect list from its spawn until it is despawned or
 * destroyed.
 */
#include "stg/effect_object.h"

#include "engine/game_object.h"
#include "stg/stage_registry.h"

namespace qv {

void EffectObject::OnPreInitialize() { info_ = GetComponent<EffectObjectInfoComponent>(); }

void EffectObject::Register() {
  if (ObjController* objects = JoinStage()) objects->AddEffect(this);
}

void EffectObject::Unregister() {
  if (ObjController* objects = LeaveStage()) objects->RemoveEffect(this);
}

void EffectObject::OnSpawn() { Register(); }

void EffectObject::OnDespawn() { Unregister(); }

// After a despawn no joined stage is remembered, so this does nothing.
void EffectObject::OnDestroyed() { Unregister(); }

}  // namespace qv
