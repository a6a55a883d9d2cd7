#include "flow/game_controller.h"

#include "stg/game_context.h"

namespace qv {

void GameController::Awake() {
  instance_ = this;
  GameContext::stageState = state_;
}

void GameController::OnDestroy() {
  if (instance_.Get() != this) return;
  instance_.Reset();
  GameContext::stageState = GameControllerState::None;
}

void GameController::SetState(GameControllerState state) {
  state_ = state;
  if (instance_.Get() == this) GameContext::stageState = state;
}

}  // namespace qv
