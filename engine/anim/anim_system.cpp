#include "engine/anim/anim_system.h"

#include "engine/anim/anim_resources.h"
#include "engine/app.h"

namespace eng {

void AnimationSystem::InstallEngineHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  RegisterAnimationResources();
}

}  // namespace eng
