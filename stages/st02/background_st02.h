#pragma once
// Stage 2's background, a birch wood at night under the rising moon, and its
// script: the camera flies on from the stage's start.

#include "engine/scene.h"
#include "presentation/bg_ctrl_base.h"

namespace qv {

class BgCtrl_St02 : public BgCtrl_Flight {};

// Builds the scene into `scene`; its root takes the scene's name.
void BuildStage02Background(eng::Scene& scene);

}  // namespace qv
