#include "flow/game_controller.h"

namespace qv {

void GameController::Awake() { instance_ = this; }

void GameController::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

}  // namespace qv
