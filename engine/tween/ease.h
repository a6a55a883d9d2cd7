#pragma once
// The standard easing equations, mapping normalised time 0..1 to progress
// (0 at the start, 1 at the end; Back and Elastic overshoot in between).

#include <functional>

namespace eng {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// What a tween eases with when nothing is chosen.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

// A custom ease (an authored curve, say): normalised time to progress.
using EaseFunction = std::function<float(float)>;

// overshoot: how far Back eases swing past the ends (1.70158 is the usual
// 10 %), and the amplitude of Elastic eases (at least 1). period: the
// oscillation period of Elastic eases as a fraction of the duration; 0
// means the usual 0.3 (0.45 for InOutElastic).
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0f);

}  // namespace eng
