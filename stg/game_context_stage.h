#pragma once
// GameContext: the stage sequence's state, written by the stage sequence
// (GameController) alone. Main thread only.

#include <cstdint>
#include <optional>

#include "stg/game_types.h"

namespace qv::GameContext {

// None outside the play scene.
inline GameControllerState stageState = GameControllerState::None;
// The current stage id while the sequence exists; player shots compare it
// with the stage they were fired in.
inline std::optional<std::int32_t> controllerStageId;

}  // namespace qv::GameContext
