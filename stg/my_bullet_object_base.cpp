/*
 * Ties a player shot to the stage it was spawned in: spawning stamps a stage id, despawning resets
 * it to -1, and IsCurrentSession compares the stamp with the stage running now.
 */
#include "stg/my_bullet_object_base.h"

#include "stg/game_context_stage.h"
#include "stg/obj_controller.h"

namespace qv {

bool MyBulletObjectBase::IsCurrentSession() const {
  if (!GameContext::controllerStageId) return true;
  return spawnStage != -1 && spawnStage == *GameContext::controllerStageId;
}

void MyBulletObjectBase::Register() {
  if (ObjController* objects = JoinStage()) objects->AddPlayerBullet(this);
}

void MyBulletObjectBase::Unregister() {
  if (ObjController* objects = LeaveStage()) objects->RemovePlayerBullet(this);
}

void MyBulletObjectBase::OnInitialized() {
  BulletObject::OnInitialized();
  isPlayerSide = true;
}

void MyBulletObjectBase::OnSpawn() {
  BulletObject::OnSpawn();
  // With no stage id the stamp is left alone, as IsCurrentSession then returns true without
  // reading it.
  if (GameContext::controllerStageId)
    spawnStage = GameContext::stageState == GameControllerState::Play ? *GameContext::controllerStageId : -1;
}

void MyBulletObjectBase::OnDespawn() {
  BulletObject::OnDespawn();
  spawnStage = -1;
}

}  // namespace qv
