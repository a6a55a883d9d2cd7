#include "actors/my_plane_buff_controller.h"

#include "stg/game_context.h"
#include "stg/my_plane_object.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"

namespace qv {

void MyPlaneBuffController::Awake() {
  gaugeHandler_ = GameEvents::StarGaugeFull.Add([this](const StarGaugeFullArgs&) {
    MyPlaneObject* plane = GameContext::player.Get();
    if (plane && plane->buffController.Get() == this) StartBuff();
  });
}

void MyPlaneBuffController::OnDestroy() { GameEvents::StarGaugeFull.Remove(gaugeHandler_); }

void MyPlaneBuffController::StartBuff() {
  const StarShardColor color = PlayerStatus::starPointType;
  if (running_ != color) {
    running_ = color;
    framesLeft_ = color == StarShardColor::Green ? GreenFrames : color == StarShardColor::Blue ? BlueFrames : RedFrames;
  }
  SoundEffects::QueueSE("se_focusrot");
  if (PlayerStatus::borderMax > 0) PlayerStatus::AddBorder();
}

void MyPlaneBuffController::ClearBuff() {
  running_.reset();
  framesLeft_ = 0;
  PlayerStatus::ResetStarPoints();
}

}  // namespace qv
