#include "stg/effect_object.h"

#include "stg/stage_registry.h"

namespace qv {

void EffectObject::OnSpawn() {
  if (ObjController* objects = StageRegistry::Objects()) objects->AddEffect(this);
}

namespace {
// Only while the stage clock exists: at a scene unload it may be gone first.
void Unregister(EffectObject* obj) {
  if (ObjController* objects = StageRegistry::Objects()) objects->RemoveEffect(obj);
}
}  // namespace

void EffectObject::OnDespawn() { Unregister(this); }

void EffectObject::OnDestroyed() { Unregister(this); }

}  // namespace qv
