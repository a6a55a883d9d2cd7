/*
 * Registers the framework layer's component types with the engine by name, in a single function
 * that does its work on the first call only.
 */
#include "core/core_components.h"

#include "core/pool_effect.h"
#include "core/resource_manager.h"
#include "core/sound_manager.h"
#include "core/touch_detector.h"
#include "core/visual_debugger.h"
#include "engine/template.h"

namespace qv {

void RegisterCoreComponentTypes() {
  static bool done = false;
  if (done) return;
  // Set before the registrations run, so a call made while they are in progress returns at once.
  done = true;
  ENG_REGISTER_COMPONENT(TextureSet);
  ENG_REGISTER_COMPONENT(SoundManager);
  ENG_REGISTER_COMPONENT(VisualDebugger);
  ENG_REGISTER_COMPONENT(FPS);
  ENG_REGISTER_COMPONENT(BaseEffect);
  ENG_REGISTER_COMPONENT(PoolEffect);
  ENG_REGISTER_COMPONENT(TouchDetector);
  ENG_REGISTER_COMPONENT(ScreenAdaptScaler);
  ENG_REGISTER_COMPONENT(PathMark);
  ENG_REGISTER_COMPONENT(ScreenCaptureTool);
  ENG_REGISTER_COMPONENT(EmptyBehaviour);
  ENG_REGISTER_COMPONENT(EmptyBehaviour2);
}

}  // namespace qv
