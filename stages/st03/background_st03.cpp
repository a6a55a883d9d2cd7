#include "stages/st03/background_st03.h"

#include "presentation/background_parts.h"
#include "presentation/background_scene.h"

namespace qv {

// Still plain ground.
void BuildStage03Background(eng::Scene& scene) {
  bg::BuildFlight<BgCtrl_St03>(scene.GetName().c_str(), eng::Color(0.6f, 0.55f, 0.5f, 1.0f));
}

}  // namespace qv
