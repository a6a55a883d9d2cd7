#include "stg/effect_object.h"

#include "stg/game_context.h"
#include "flow/stage_director.h"

namespace qv {

void EffectObject::OnSpawn() {
  if (StageDirector* director = GameContext::stageDirector.Get()) director->objController.AddEffect(this);
}

namespace {
// Only while the stage clock exists: at a scene unload it may be gone first.
void Unregister(EffectObject* obj) {
  if (StageDirector* director = GameContext::stageDirector.Get()) director->objController.RemoveEffect(obj);
}
}  // namespace

void EffectObject::OnDespawn() { Unregister(this); }

void EffectObject::OnDestroyed() { Unregister(this); }

}  // namespace qv
