#pragma once
// The animation service's place in the frame: animators, sprite animations
// and particle systems advance in the PreLateUpdate pass, after the
// behaviours' Update and the tweens, before LateUpdate and drawing.

namespace eng {

class AnimationSystem {
 public:
  // The frame hooks and the clip and controller loaders; once per process.
  // Engine::Init calls it.
  static void InstallEngineHooks();
};

}  // namespace eng
