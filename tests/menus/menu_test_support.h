#pragma once
// Captures the menu sounds played at once; runs frames by the second and
// taps keys the way the menu walks do.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/testing.h"
#include "engine/transform.h"
#include "stg/menu_input.h"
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

// The mouse as one finger: down for a few frames, then up.
inline void TapAt(eng::EngineTestScope& engine, eng::ScriptedInput& input, eng::Vec2 at) {
  input.MouseMove(at);
  engine.Frame();
  input.MouseDown(eng::kMouseLeft, at);
  engine.Frames(3);
  input.MouseUp(eng::kMouseLeft, at);
  engine.Frame();
}

// Latches the menu input once per frame, as the game director does.
class MenuInputLatch : public eng::Behaviour {
 protected:
  void Update() override { MenuInput::Latch(); }
};

// The first object of that name below the root, at any depth.
inline eng::GameObject* FindBelow(const eng::GameObject* root, std::string_view name) {
  const eng::Transform* t = root->GetTransform();
  for (int i = 0; i < t->GetChildCount(); ++i) {
    eng::GameObject* child = t->GetChild(i)->GetGameObject();
    if (child->GetName() == name) return child;
    if (eng::GameObject* found = FindBelow(child, name)) return found;
  }
  return nullptr;
}

}  // namespace qv::testing
