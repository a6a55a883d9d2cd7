/*
 * Answers the plane's movement and shot queries from live or replayed input, chosen by mode at
 * each call. ResetSource sets mode from the run's replay flag, which also ends a Disable. In a
 * mode that is neither source, the movement queries give zero.
 */
#include "stg/plane_input_reader.h"

#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"

namespace qv {

// The replay flag is read only here, so a later change to it has no effect until the next call.
void PlaneInputReader::ResetSource() {
  mode = GameContext::isReplay ? InputSourceMode::UseReplay : InputSourceMode::Enable;
}

float PlaneInputReader::GetMoveX() const {
  switch (mode) {
    case InputSourceMode::Enable: return static_cast<float>(GameInput::GetHorizontal());
    case InputSourceMode::UseReplay: return static_cast<float>(ReplayInput::GetHorizontal());
    default: return 0.0f;
  }
}

float PlaneInputReader::GetMoveY() const {
  switch (mode) {
    case InputSourceMode::Enable: return static_cast<float>(GameInput::GetVertical());
    case InputSourceMode::UseReplay: return static_cast<float>(ReplayInput::GetVertical());
    default: return 0.0f;
  }
}

eng::Vec2 PlaneInputReader::GetTouchDelta() const {
  switch (mode) {
    case InputSourceMode::Enable: return GameInput::touchMoveVector;
    case InputSourceMode::UseReplay: return ReplayInput::GetVector();
    default: return {0.0f, 0.0f};
  }
}

bool PlaneInputReader::IsShotHeld() const {
  return GameContext::moveControl == MoveControlType::Keyboard ? IsShotKeyHeld() : IsAutoShotHeld();
}

}  // namespace qv
