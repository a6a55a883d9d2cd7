#include "flow/game_director.h"

#include "stg/game_context.h"
#include "menus/panel_virtual_button.h"
#include "stg/game_input.h"
#include "stg/menu_input.h"
#include "flow/stage_director.h"

namespace qv {

void GameDirector::Update() {
  if (Panel_VirtualButton* touch = GameContext::touchControls.Get()) touch->UpdateTouchInput();
  MenuInput::Latch();
}

void GameDirector::FixedUpdate() {
  GameInput::Latch();
  if (StageDirector* director = GameContext::stageDirector.Get()) director->Tick();
}

}  // namespace qv
