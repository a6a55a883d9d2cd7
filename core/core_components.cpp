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
  done = true;
  eng::ComponentTypes::Register<TextureSet>("TextureSet");
  eng::ComponentTypes::Register<SoundManager>("SoundManager");
  eng::ComponentTypes::Register<VisualDebugger>("VisualDebugger");
  eng::ComponentTypes::Register<FPS>("FPS");
  eng::ComponentTypes::Register<BaseEffect>("BaseEffect");
  eng::ComponentTypes::Register<PoolEffect>("PoolEffect");
  eng::ComponentTypes::Register<TouchDetector>("TouchDetector");
  eng::ComponentTypes::Register<ScreenAdaptScaler>("ScreenAdaptScaler");
  eng::ComponentTypes::Register<PathMark>("PathMark");
  eng::ComponentTypes::Register<ScreenCaptureTool>("ScreenCaptureTool");
  eng::ComponentTypes::Register<EmptyBehaviour>("EmptyBehaviour");
  eng::ComponentTypes::Register<EmptyBehaviour2>("EmptyBehaviour2");
}

}  // namespace qv
