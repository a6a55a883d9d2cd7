#pragma once
// Captures the menu sounds played at once; runs frames by the second and
// taps keys the way the menu walks do.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/testing.h"
#include "stg/sound_effects.h"

namespace qv::testing {

struct SoundLog : SoundEffectQueue {
  std::vector<std::string> played;
  void QueueSE(std::string_view) override {}
  void PlaySEImmediate(std::string_view name) override { played.emplace_back(name); }
  int Count(std::string_view n) const { return static_cast<int>(std::count(played.begin(), played.end(), n)); }
};

inline void RunSeconds(eng::EngineTestScope& engine, double s) { engine.Frames(static_cast<int>(s * 60.0 + 0.5)); }

// Down for one frame, up the next.
inline void TapKey(eng::EngineTestScope& engine, eng::ScriptedInput& input, eng::KeyCode k) {
  input.PressKey(k);
  engine.Frame();
  input.ReleaseKey(k);
  engine.Frame();
}

}  // namespace qv::testing
