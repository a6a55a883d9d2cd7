/*
 * Polls the power level and, on a change, stores it before calling OnPowerLevelChanged; only a
 * rise queues the sound.
 */
#include "actors/my_plane_object.h"

#include "flow/player_status.h"
#include "presentation/sound_mgr.h"

namespace qv {

void MyPlaneObject::RefreshPowerLevel() {
  const std::int32_t level = PlayerStatus::GetPowerLevel();
  if (level == powerLevel) return;
  if (level > powerLevel) SoundEffects::QueueSE("se_powerup");
  powerLevel = level;
  OnPowerLevelChanged();
}

}  // namespace qv
