#pragma once
// The Extra stage's background script: the camera flies on over the hermit's
// garden from the stage's start, in an endless loop.

#include "engine/scene.h"
#include "presentation/bg_ctrl_base.h"

namespace qv {

class BgCtrl_StEx : public BgCtrl_Flight {};

// Builds the scene into `scene`; its root takes the scene's name.
void BuildStageExBackground(eng::Scene& scene);

}  // namespace qv
