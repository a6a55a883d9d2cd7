/*
 * Keeps the stage director's object controller informed of live effects: an effect is added on
 * spawn and removed on despawn or destruction, and with no director present both steps are
 * skipped.
 */
#include "presentation/effect_object.h"

#include "engine/game_object.h"
#include "flow/game_context.h"
#include "flow/stage_director.h"

namespace qv {

void EffectObject::OnPreInitialize() { info_ = GetComponent<EffectObjectInfoComponent>(); }

void EffectObject::Register() {
  if (StageDirector* director = GameContext::stageDirector.Get()) director->objController.AddEffect(this);
}

void EffectObject::Unregister() {
  if (StageDirector* director = GameContext::stageDirector.Get()) director->objController.RemoveEffect(this);
}

void EffectObject::OnSpawn() { Register(); }

void EffectObject::OnDespawn() { Unregister(); }

void EffectObject::OnDestroyed() { Unregister(); }

}  // namespace qv
