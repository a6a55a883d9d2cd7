#include "actors/my_plane_buff_controller.h"

#include "stg/player_status.h"
#include "presentation/sound_mgr.h"

namespace qv {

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
