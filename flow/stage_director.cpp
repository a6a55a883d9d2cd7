#include "flow/stage_director.h"

#include "flow/game_context.h"

namespace qv {

void StageDirector::Awake() { GameContext::stageDirector = this; }

void StageDirector::OnDestroy() {
  if (GameContext::stageDirector.Get() == this) GameContext::stageDirector.Reset();
}

}  // namespace qv
