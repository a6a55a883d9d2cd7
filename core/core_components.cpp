#include "core/core_components.h"

#include "core/resource_manager.h"
#include "engine/template.h"

namespace qv {

void RegisterCoreComponentTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::ComponentTypes::Register<TextureSet>("TextureSet");
}

}  // namespace qv
