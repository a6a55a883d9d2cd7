/*
 * Maps normalised time to progress for a chosen curve. EvaluateEase settles both ends, then a
 * switch picks the formula, handing the bounce and elastic curves to the helpers in the unnamed
 * namespace. Apart from InOutSine, the InOut curves are joined from two halves, each covering half
 * the time and half the progress, so both must give 0.5 at t = 0.5. Nothing is stored between
 * calls.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

// Four parabolas of the same steepness, each shifted to its own low point and lifted so that
// neighbours meet at 1. Since n is d squared, the first reaches 7.5625 / 7.5625 = 1 at t = 1 /
// 2.75, and the second gives 0.25 + 0.75 = 1 there too.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic in the amplitude/period form: a = amplitude (>= 1), p = period.
float InElastic(float t, float a, float p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // Phase shift that makes the wave pass through 1 at the end. An amplitude up to 1 takes a
  // quarter period, which also keeps asin away from arguments above 1, where it gives NaN.
  float s = a <= 1 ? p / 4 : p / kTwoPi * std::asin(1 / a);
  a = std::max(a, 1.0f);
  t -= 1;
  return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p));
}

float OutElastic(float t, float a, float p) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // Same shift as in InElastic, here for the start: at t = 0 the wave stands at -1 and the + 1
  // cancels it.
  float s = a <= 1 ? p / 4 : p / kTwoPi * std::asin(1 / a);
  a = std::max(a, 1.0f);
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}

}  // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
  // Exact ends, whatever rounding the formulas do.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;

    case Ease::InSine: return t >= 1 ? 1 : 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return t >= 1 ? 1 : std::sin(t * kHalfPi);
    case Ease::InOutSine: return t >= 1 ? 1 : -0.5f * (std::cos(kPi * t) - 1);

    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::InOutQuad:
      if (t < 0.5f) return 2 * t * t;
      return -2 * t * t + 4 * t - 1;

    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }

    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      float u = t - 1;
      return 1 - 8 * u * u * u * u;
    }

    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1;
      return u * u * u * u * u + 1;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u * u * u + 1;
    }

    case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 20 * t - 10);
      return 1 - 0.5f * std::pow(2.0f, -20 * t + 10);

    // Rounding could push the root's argument just below 0; the max keeps the result from becoming
    // NaN.
    case Ease::InCirc: return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
    case Ease::OutCirc: {
      float u = t - 1;
      return std::sqrt(std::max(0.0f, 1 - u * u));
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t)));
      float u = 2 * t - 2;
      return 0.5f * (std::sqrt(std::max(0.0f, 1 - u * u)) + 1);
    }

    case Ease::InElastic: return InElastic(t, overshoot, period > 0 ? period : 0.3f);
    case Ease::OutElastic: return OutElastic(t, overshoot, period > 0 ? period : 0.3f);
    case Ease::InOutElastic: {
      float p = period > 0 ? period : 0.45f;
      if (t < 0.5f) return 0.5f * InElastic(2 * t, overshoot, p);
      return 0.5f * OutElastic(2 * t - 1, overshoot, p) + 0.5f;
    }

    case Ease::InBack: return t >= 1 ? 1 : t * t * ((overshoot + 1) * t - overshoot);
    case Ease::OutBack: {
      if (t >= 1) return 1;
      float u = t - 1;
      return u * u * ((overshoot + 1) * u + overshoot) + 1;
    }
    case Ease::InOutBack: {
      if (t >= 1) return 1;
      // The wider swing makes up for the halving below: with overshoot 1.70158, s is about 2.59,
      // each half swings out by about 20 % of its own range, and the whole curve again passes the
      // ends by about 10 %.
      float s = overshoot * 1.525f;
      if (t < 0.5f) {
        float u = 2 * t;
        return 0.5f * (u * u * ((s + 1) * u - s));
      }
      float u = 2 * t - 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }

    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return 0.5f * (1 - OutBounce(1 - 2 * t));
      return 0.5f * OutBounce(2 * t - 1) + 0.5f;
  }
  return t;
}

}  // namespace eng
