#include "stages/st02/background_st02.h"

#include "presentation/background_parts.h"
#include "presentation/background_scene.h"

namespace qv {

// Still plain ground.
void BuildStage02Background(eng::Scene& scene) {
  bg::BuildFlight<BgCtrl_St02>(scene.GetName().c_str(), eng::Color(0.5f, 0.6f, 0.7f, 1.0f));
}

}  // namespace qv
