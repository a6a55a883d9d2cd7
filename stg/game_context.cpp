/*
 * Answers from the live plane first, and from PlayerStatus::character when there is none.
 */
#include "stg/game_context_plane.h"
#include "stg/my_plane_object.h"
#include "stg/player_status.h"

namespace qv {

PlayerCharacter GameContext::GetCurrentPlaneType() {
  if (MyPlaneObject* plane = player.Get()) return plane->GetCharacter();
  return PlayerStatus::character;
}

}  // namespace qv
