#pragma once
// The plane's one source of input: the latched gameplay keys, the replayed
// keys during playback, or nothing while disabled (the respawn glide).

#include <cstdint>

#include "engine/math_types.h"
#include "stg/game_input.h"

namespace qv {

enum class InputSourceMode : std::int32_t { Enable = 0, Disable = 1, UseReplay = 2 };

class PlaneInputReader {
 public:
  InputSourceMode mode = InputSourceMode::Enable;

  void ResetSource();
  void Disable() { mode = InputSourceMode::Disable; }

  float GetMoveX() const;
  float GetMoveY() const;
  // Touch-pad displacement in field units (the recorded vector in playback).
  eng::Vec2 GetTouchDelta() const;
  eng::Vec2 GetStickVector() const { return GetTouchDelta(); }
  bool IsFocusHeld() const { return Key(GameInput::keyShift, ReplayInput::keyShift).hasKey; }
  bool IsShotKeyHeld() const { return Key(GameInput::keyZ, ReplayInput::keyZ).hasKey; }
  bool IsAutoShotHeld() const { return Key(GameInput::virtualKeyShoot, ReplayInput::virtualKeyShoot).hasKey; }
  // The Z key under keyboard movement, the virtual shot key otherwise.
  bool IsShotHeld() const;
  bool IsBombPressed() const { return Key(GameInput::keyX, ReplayInput::keyX).isDown; }

 private:
  const KeyStateInfo& Key(const KeyStateInfo& live, const KeyStateInfo& replay) const {
    static const KeyStateInfo none;
    switch (mode) {
      case InputSourceMode::Enable: return live;
      case InputSourceMode::UseReplay: return replay;
      default: return none;
    }
  }
};

}  // namespace qv
