#include "stg/my_plane_object.h"

#include "engine/render/camera.h"
#include "engine/transform.h"
#include "stg/game_context.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"
#include "stg/stage_registry.h"

namespace qv {

void MyPlaneObject::OnSpawn() {
  BaseObject_MultiAlpha::OnSpawn();
  if (ObjController* objects = JoinStage()) objects->AddPlayerPlane(this);
  GameContext::player = this;
  GameContext::playerPosition = GetTransform()->GetPosition();
}

void MyPlaneObject::OnUpdate() {
  BaseObject_MultiAlpha::OnUpdate();
  GameContext::playerPosition = GetTransform()->GetPosition();
  if (eng::Camera* camera = eng::Camera::GetMain()) {
    const eng::Vec3 screen = camera->WorldToScreenPoint(GameContext::playerPosition);
    GameContext::playerScreenPosition = {screen.x, screen.y};
  }
}

void MyPlaneObject::OnDespawn() {
  BaseObject_MultiAlpha::OnDespawn();
  LeaveList();
  if (GameContext::player.Get() == this) GameContext::player.Reset();
}

void MyPlaneObject::OnDestroyed() {
  BaseObject_MultiAlpha::OnDestroyed();
  LeaveList();
  if (GameContext::player.Get() == this) GameContext::player.Reset();
}

void MyPlaneObject::LeaveList() {
  if (ObjController* objects = LeaveStage()) objects->RemovePlayerPlane(this);
}

void MyPlaneObject::RefreshPowerLevel() {
  const std::int32_t level = PlayerStatus::GetPowerLevel();
  if (level == powerLevel) return;
  if (level > powerLevel) SoundEffects::QueueSE("se_powerup");
  powerLevel = level;
  OnPowerLevelChanged();
}

}  // namespace qv
