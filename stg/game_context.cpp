#include "stg/game_context.h"

#include "stg/my_plane_object.h"
#include "stg/player_status.h"
#include "flow/replay_manager.h"

namespace qv {

PlayerCharacter GameContext::GetCurrentPlaneType() {
  if (MyPlaneObject* plane = player.Get()) return plane->GetCharacter();
  return PlayerStatus::character;
}

bool GameContext::IsRecordingReplay() {
  ReplayManager* manager = ReplayManager::PeekInstance();
  return manager && manager->GetMode() == ReplayMode::Record;
}

}  // namespace qv
