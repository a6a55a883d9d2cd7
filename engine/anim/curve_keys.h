#pragma once
// Curve keys as the animation data writes them: [[t, v] or [t, v, in, out],
// ...] with increasing times; slopes left out follow straight lines to the
// neighbouring keys; with step every key holds until the next.

#include <string>
#include <vector>

#include "engine/ui/animation_curve.h"

namespace eng {

// False with problem filled ("keys[2]: times must increase").
bool BuildCurveFromKeys(const std::vector<std::vector<float>>& keys, bool step, AnimationCurve& out,
                        std::string& problem);

}  // namespace eng
