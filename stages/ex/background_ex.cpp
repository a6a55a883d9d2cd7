#include "stages/ex/background_ex.h"

#include "presentation/background_parts.h"

namespace qv {

void BuildStageExBackground(eng::Scene& scene) {
  bg::BuildFlight<BgCtrl_StEx>(scene.GetName().c_str(), eng::Color(0.55f, 0.45f, 0.6f, 1.0f));
}

}  // namespace qv
