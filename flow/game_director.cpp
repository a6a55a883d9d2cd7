#include "flow/game_director.h"

#include "flow/game_context.h"
#include "flow/game_input.h"
#include "flow/menu_input.h"
#include "flow/stage_director.h"

namespace qv {

void GameDirector::Update() { MenuInput::Latch(); }

void GameDirector::FixedUpdate() {
  GameInput::Latch();
  if (StageDirector* director = GameContext::stageDirector.Get()) director->Tick();
}

}  // namespace qv
