/*
 * Keeps an emitter listed with the stage director's object controller from spawn until despawn or
 * destruction; without a director, neither adding nor removing does anything.
 */
#include "barrage/emitter_object.h"

#include "flow/game_context.h"
#include "flow/stage_director.h"

namespace qv {

void EmitterObject::OnSpawn() {
  if (StageDirector* director = GameContext::stageDirector.Get()) director->objController.AddEmitter(this);
}

void EmitterObject::Unregister() {
  if (StageDirector* director = GameContext::stageDirector.Get()) director->objController.RemoveEmitter(this);
}

void EmitterObject::OnDespawn() {
  groupId = -1;
  Unregister();
}

void EmitterObject::OnDestroyed() { Unregister(); }

}  // namespace qv
