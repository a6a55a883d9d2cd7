#pragma once
// The one persistent manager the engine calls every rendered frame and every
// fixed step. Each fixed step first latches the gameplay keys, then hands the
// step to the play scene's stage clock; each rendered frame runs the touch
// controls and then latches the menu input.

#include "core/scene_singleton.h"

namespace qv {

class GameDirector : public SceneSingleton<GameDirector> {
 protected:
  void OnInit() override {}
  void Update() override;
  void FixedUpdate() override;
};

}  // namespace qv
