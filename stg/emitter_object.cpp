/*
 * Puts an emitter into the stage's emitter list on spawn and takes it out on despawn or
 * destruction.
 */
#include "stg/emitter_object.h"

#include "stg/stage_registry.h"

namespace qv {

void EmitterObject::OnSpawn() {
  if (ObjController* objects = JoinStage()) objects->AddEmitter(this);
}

void EmitterObject::Unregister() {
  if (ObjController* objects = LeaveStage()) objects->RemoveEmitter(this);
}

void EmitterObject::OnDespawn() {
  groupId = -1;
  Unregister();
}

void EmitterObject::OnDestroyed() { Unregister(); }

}  // namespace qv
