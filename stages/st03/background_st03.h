#pragma once
// Stage 3's background, a drowned palace under a still lake at night, and its
// script: the camera flies on from the stage's start.

#include "engine/scene.h"
#include "presentation/bg_ctrl_base.h"

namespace qv {

class BgCtrl_St03 : public BgCtrl_Flight {};

// Builds the scene into `scene`; its root takes the scene's name.
void BuildStage03Background(eng::Scene& scene);

}  // namespace qv
