#include "flow/game_director.h"

#include "engine/time.h"
#include "flow/stage_director.h"
#include "menus/panel_virtual_button.h"
#include "stg/game_context_published.h"
#include "stg/game_input.h"
#include "stg/menu_input.h"

namespace qv {

void GameDirector::Update() {
  if (Panel_VirtualButton* touch = GameContext::touchControls.Get()) touch->UpdateTouchInput();
  // No fixed step runs while time stands still (paused): movement made
  // meanwhile would land in the first step after the resume, all at once.
  if (eng::Time::TimeScale() <= 0.0f) VirtualButtonState::TakePendingTouchPadMove();
  MenuInput::Latch();
}

void GameDirector::FixedUpdate() {
  GameInput::Latch();
  if (StageDirector* director = GameContext::stageDirector.Get()) director->Tick();
}

}  // namespace qv
