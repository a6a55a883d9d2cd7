#include "engine/ui/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::AnimationCurve;
using eng::Keyframe;

TEST(AnimationCurve, PresetsAtKeysAndBetween) {
  struct Case {
    const char* name;
    AnimationCurve curve;
    float t;
    float expected;
  };
  const Case cases[] = {
      {"linear start", AnimationCurve::Linear(0, 0, 1, 1), 0.0f, 0.0f},
      {"linear mid", AnimationCurve::Linear(0, 0, 1, 1), 0.25f, 0.25f},
      {"linear end", AnimationCurve::Linear(0, 0, 1, 1), 1.0f, 1.0f},
      {"linear scaled", AnimationCurve::Linear(0, 2, 2, 6), 0.5f, 3.0f},
      {"ease start", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.0f, 0.0f},
      {"ease quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},  // smoothstep
      {"ease mid", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease end", AnimationCurve::EaseInOut(0, 0, 1, 1), 1.0f, 1.0f},
      {"ease falling", AnimationCurve::EaseInOut(0, 1, 1, 0), 0.75f, 0.15625f},
      {"constant", AnimationCurve::Constant(0, 1, 0.7f), 0.4f, 0.7f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-6f) << c.name;
}

TEST(AnimationCurve, ClampsOutsideTheKeys) {
  AnimationCurve curve = AnimationCurve::Linear(0.2f, 1, 0.8f, 3);
  EXPECT_FLOAT_EQ(curve.Evaluate(-5), 1);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.1f), 1);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.9f), 3);
  EXPECT_FLOAT_EQ(curve.Evaluate(100), 3);
  EXPECT_FLOAT_EQ(curve.Evaluate(std::nanf("")), 1);
}

TEST(AnimationCurve, HermiteUsesTangentsAndSegmentLength) {
  // Value 0 at both ends with slope 1 out of the first key and slope -1 into
  // the second: a hump. Over [0, 2] the tangents scale with the segment length.
  AnimationCurve curve{Keyframe(0, 0, 0, 1), Keyframe(2, 0, -1, 0)};
  // h10 * dt * 1 + h11 * dt * (-1) at s = 0.5: dt * (0.125 + 0.125) = 0.5
  EXPECT_NEAR(curve.Evaluate(1), 0.5f, 1e-6f);
  // Derivative at the start matches the out tangent.
  float eps = 1e-3f;
  EXPECT_NEAR((curve.Evaluate(eps) - curve.Evaluate(0)) / eps, 1.0f, 1e-2f);
}

TEST(AnimationCurve, ThreeKeysPickTheRightSegment) {
  AnimationCurve curve{Keyframe(1, 10, 0, 0), Keyframe(0, 0, 10, 10), Keyframe(2, 0, -10, -10)};  // unsorted on purpose
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_FLOAT_EQ(curve[0].time, 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);
  EXPECT_FLOAT_EQ(curve.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(2), 0);
  // Symmetric about the middle key.
  EXPECT_NEAR(curve.Evaluate(0.7f), curve.Evaluate(1.3f), 1e-5f);
}

TEST(AnimationCurve, StepTangentHoldsTheLeftValue) {
  AnimationCurve curve{Keyframe(0, 1, 0, AnimationCurve::kStepTangent), Keyframe(1, 5)};
  EXPECT_FLOAT_EQ(curve.Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 5);
}

TEST(AnimationCurve, EmptyAndSingleKey) {
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  AnimationCurve one{Keyframe(0.3f, 4)};
  EXPECT_FLOAT_EQ(one.Evaluate(0), 4);
  EXPECT_FLOAT_EQ(one.Evaluate(1), 4);
}

TEST(AnimationCurve, KeyEditingKeepsOrderAndRefusesDuplicateTimes) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(1, 1), 0);
  EXPECT_EQ(curve.AddKey(0, 0), 0);
  EXPECT_EQ(curve.AddKey(0.5f, 2), 1);
  EXPECT_EQ(curve.AddKey(0.5f, 9), -1);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2);
  EXPECT_EQ(curve.MoveKey(1, Keyframe(2, 3)), 2);
  EXPECT_EQ(curve.MoveKey(0, Keyframe(1, 3)), -1);
  EXPECT_EQ(curve.MoveKey(7, Keyframe(5, 3)), -1);
  curve.RemoveKey(0);
  curve.RemoveKey(10);
  ASSERT_EQ(curve.Length(), 2);
  EXPECT_FLOAT_EQ(curve[0].time, 1);
  EXPECT_FLOAT_EQ(curve[1].time, 2);
}

}  // namespace
