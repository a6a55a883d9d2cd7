/*
 * Gives tests that run in one process a common starting point: the static members of the input,
 * replay and menu classes outlive a test, so a key left held or a mode left switched would
 * otherwise reach the next one.
 */
#pragma once
// Puts every piece of process-wide input state back to its start-up values.

#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"
#include "stg/game_input.h"
#include "stg/game_types.h"
#include "stg/menu_input.h"

namespace qv {

inline void ResetInputStateForTest() {
  InputSettings::inputSource = InputSourceType::VirtualButton;
  InputSettings::touchMoveMode = TouchMoveMode::TouchPad;
  GameContext::moveControl = MoveControlType::Keyboard;
  GameContext::isReplay = false;
  VirtualButtonState::Reset();
  // The list holds addresses, so Clear() acts on the shared keys themselves and not on copies of
  // them.
  for (KeyStateInfo* k : {&GameInput::keyLeft, &GameInput::keyRight, &GameInput::keyUp, &GameInput::keyDown,
                          &GameInput::keyZ, &GameInput::keyX, &GameInput::keyC, &GameInput::keyShift,
                          &GameInput::keyCtrl, &GameInput::keyEsc, &GameInput::virtualKeyShoot})
    k->Clear();
  GameInput::stickVector = GameInput::touchMoveVector = {0.0f, 0.0f};
  GameInput::inputEnabled = true;
  GameInput::screenToFieldDelta = nullptr;
  ReplayInput::ClearAll();
  MenuInput::keyZ.Clear();
  MenuInput::keyX.Clear();
  MenuInput::horizontal = {};
  MenuInput::vertical = {};
  MenuInput::cancel = {};
  MenuInput::submit = {};
}

}  // namespace qv
