/*
 * Checks the StgMath helpers with fixed inputs and hand-worked results: angles, playfield edges,
 * comparisons, saturating integer changes, list compaction, preset names and screen deltas. Angles
 * are clockwise degrees with 0 to the right and y pointing up, so 90 points down. The playfield is
 * centred on the origin and reaches 192 units sideways and 224 up and down. No test leaves
 * anything behind for another, so each can be read alone.
 */
#include "stg/stg_math.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/render/camera_view.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using qv::CompareType;
using qv::EventActionType;
using qv::StgMath;

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

TEST(StgMathAngles, ClockwiseDegreesWithZeroPointingRight) {
  struct Case {
    float angle;
    Vec2 dir;
    float back;  // DirectionToAngle of dir
  };
  // The half turn does not come back as itself: atan2(0, -1) is pi, and the sign flip that makes
  // angles clockwise turns it into -180.
  for (const Case& c : {Case{0, {1, 0}, 0}, Case{90, {0, -1}, 90}, Case{-90, {0, 1}, -90}, Case{180, {-1, 0}, -180}}) {
    const Vec2 d = StgMath::AngleToDirection(c.angle);
    EXPECT_NEAR(d.x, c.dir.x, 1e-6f) << c.angle;
    EXPECT_NEAR(d.y, c.dir.y, 1e-6f) << c.angle;
    EXPECT_NEAR(StgMath::DirectionToAngle(c.dir), c.back, 1e-4f);
  }
  EXPECT_EQ(StgMath::DirectionToAngle({0, 1}), -90.0f);
  // The exact comparison ties the helper to this float constant and to single precision; the angle
  // here is 45.
  EXPECT_EQ(StgMath::DirectionToAngle({3, -3}), std::atan2(-3.0f, 3.0f) * -57.29578f);
  EXPECT_NEAR(StgMath::SinDeg(30), 0.5f, 1e-6f);
  EXPECT_NEAR(StgMath::CosDeg(60), 0.5f, 1e-6f);

  const Vec2 r = StgMath::RotateDirection({1, 0}, 90);
  EXPECT_NEAR(r.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.y, -1.0f, 1e-6f);
}

TEST(StgMathAngles, SpriteRotationAndItsInverse) {
  // The z rotation is -90 minus the angle, which turns something drawn pointing up to face right
  // at angle 0. The inverse gives 33.5 back exactly because 33.5 and -123.5 are both exact in a
  // float.
  EXPECT_EQ(StgMath::AngleToEuler(0), Vec3(0, 0, -90));
  EXPECT_EQ(StgMath::AngleToEuler(45), Vec3(0, 0, -135));
  EXPECT_EQ(StgMath::EulerToAngle(StgMath::AngleToEuler(33.5f)), 33.5f);
}

TEST(StgMathAngles, DeltaAngleMakesOneCorrectionOnly) {
  struct Case {
    float a, b, expected;
  };
  // The results fit inputs that are first reduced by whole turns with their sign kept, then one
  // shift of b - a by 360 if it lies beyond half a turn. So 720 to 30 gives 30 - 0 = 30, while
  // -350 to 350 gives 700 - 360 = 340, which is still more than half a turn. Exactly 180 is left
  // alone and 181 becomes -179.
  for (const Case& c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{-350, 350, 340}, Case{0, 180, 180},
                        Case{0, 181, -179}, Case{720, 30, 30}, Case{-10, -20, -10}}) {
    EXPECT_FLOAT_EQ(StgMath::DeltaAngle(c.a, c.b), c.expected) << c.a << " -> " << c.b;
  }
}

TEST(StgMathPlayfield, InclusiveEdgesAndMargins) {
  EXPECT_TRUE(StgMath::IsInPlayfield({192, 224, 0}));
  EXPECT_TRUE(StgMath::IsInPlayfield({-192, -224, 50}));
  EXPECT_FALSE(StgMath::IsInPlayfield({192.01f, 0, 0}));
  EXPECT_FALSE(StgMath::IsInPlayfield({0, -224.01f, 0}));
  // A margin is the total added to an axis, half on each side: 16 moves the x edge from 192 to
  // 200, and 20 moves the y edge from 224 to 234.
  EXPECT_TRUE(StgMath::IsInPlayfieldWithMargin({200, 0, 0}, 16, 0));
  EXPECT_FALSE(StgMath::IsInPlayfieldWithMargin({200.01f, 0, 0}, 16, 0));
  EXPECT_TRUE(StgMath::IsInPlayfieldWithMargin({0, 234, 0}, 0, 20));
}

TEST(StgMathPlayfield, BoundsTouchingTheEdgeCountAsInside) {
  EXPECT_TRUE(StgMath::IsBoundsInPlayfield({192, 0}, {200, 10}));
  EXPECT_FALSE(StgMath::IsBoundsInPlayfield({192.5f, 0}, {200, 10}));
  EXPECT_TRUE(StgMath::IsBoundsInPlayfield({-300, -300}, {300, 300}));
  EXPECT_FALSE(StgMath::IsBoundsInPlayfield({-300, -300}, {-193, 0}));
  // The corners are minimum and maximum, and margins are halved here too: 2 moves the left edge to
  // -193, which the box just touches. Below, 10 moves the top to 229, so a box starting at 230 is
  // outside and one starting at 229 is inside.
  EXPECT_TRUE(StgMath::IsBoundsInPlayfield({-300, -300}, {-193, 0}, 2, 0));
  EXPECT_FALSE(StgMath::IsBoundsInPlayfield({0, 230}, {1, 231}, 0, 10));
  EXPECT_TRUE(StgMath::IsBoundsInPlayfield({0, 229}, {1, 231}, 0, 10));
}

TEST(StgMathPlayfield, ClampsKeepZ) {
  EXPECT_EQ(StgMath::ClampToPlayfield({500, -500, 7}), Vec3(192, -224, 7));
  // Half the size is taken off each edge so that the whole object stays inside: 192 - 16 = 176 and
  // -224 + 32 = -192.
  EXPECT_EQ(StgMath::ClampToPlayfieldWithSize({500, -500, 3}, {32, 64}), Vec3(176, -192, 3));
  // A size wider than the field inverts the range; the lower bound wins for
  // values below it, the upper bound for the rest.
  EXPECT_EQ(StgMath::ClampToPlayfieldWithSize({0, 0, 0}, {400, 0}).x, 8.0f);
  // Half of 400 is 200, so the lower bound is -192 + 200 = 8 and the upper one 192 - 200 = -8. The
  // 0 above lies below 8 and becomes 8; 10 passes that check, exceeds -8 and becomes -8.
  EXPECT_EQ(StgMath::ClampToPlayfieldWithSize({10, 0, 0}, {400, 0}).x, -8.0f);
}

TEST(StgMathCompare, OperatorsAndUnknownCodes) {
  const auto bad = static_cast<CompareType>(7);
  EXPECT_TRUE(StgMath::CompareInt(CompareType::Equal, 4, 4));
  EXPECT_TRUE(StgMath::CompareInt(CompareType::Greater, 5, 4));
  EXPECT_TRUE(StgMath::CompareInt(CompareType::Less, 3, 4));
  // The operands are equal on purpose: an unknown code that fell through to equality would return
  // true.
  EXPECT_FALSE(StgMath::CompareInt(bad, 1, 1));
  EXPECT_TRUE(StgMath::CompareFloatInt(CompareType::Greater, 2.5f, 2));
  EXPECT_FALSE(StgMath::CompareFloatInt(CompareType::Equal, 2.5f, 2));
  EXPECT_FALSE(StgMath::CompareFloat(bad, 1.0f, 1.0f));
  EXPECT_TRUE(StgMath::CompareFloat(CompareType::Less, -1.0f, 0.0f));
}

TEST(StgMathCompare, SquaredThresholdDoesNotWrap) {
  EXPECT_EQ(StgMath::SquaredThreshold(100), 10000.0f);
  EXPECT_EQ(StgMath::SquaredThreshold(-30), 900.0f);
  // 50000^2 = 2.5e9 wraps negative in 32 bits, which would make every
  // "closer than" condition false.
  EXPECT_EQ(StgMath::SquaredThreshold(50000), 2.5e9f);
  // The square of -2^31 is 2^62, about 4.61e18, so the value has to be widened before it is
  // multiplied.
  EXPECT_GT(StgMath::SquaredThreshold(kIntMin), 4.6e18f);
}

TEST(StgMathChanges, PlainNumbers) {
  EXPECT_EQ(StgMath::ApplyChangeFloat(EventActionType::Set, 3, 5), 5);
  EXPECT_EQ(StgMath::ApplyChangeFloat(EventActionType::Increase, 3, 5), 8);
  EXPECT_EQ(StgMath::ApplyChangeFloat(EventActionType::Decrease, 3, 5), -2);
  // An unknown action code behaves like Set and yields the operand.
  EXPECT_EQ(StgMath::ApplyChangeFloat(static_cast<EventActionType>(9), 3, 5), 5);
  EXPECT_EQ(StgMath::ApplyChangeInt(EventActionType::Increase, 3, 5), 8);
  EXPECT_EQ(StgMath::ApplyChangeInt(EventActionType::Decrease, 3, 5), -2);
  EXPECT_EQ(StgMath::ApplyChangeInt(EventActionType::Increase, kIntMax, 1), kIntMax);
  EXPECT_EQ(StgMath::ApplyChangeInt(EventActionType::Decrease, kIntMin, 1), kIntMin);
  // 0 - (-2^31) is 2^31, one more than the largest value, so even a subtraction can hit the upper
  // limit.
  EXPECT_EQ(StgMath::ApplyChangeInt(EventActionType::Decrease, 0, kIntMin), kIntMax);
}

TEST(StgMathConversions, TruncationSaturatesAndZeroesNaN) {
  struct Case {
    double in;
    std::int32_t out;
  };
  // Converting a double outside the 32-bit range, or NaN, to an integer is undefined in C++, so
  // the limits have to be tested before the cast. The value one below the maximum checks that
  // saturation does not start early.
  for (const Case& c :
       {Case{2.9, 2}, Case{-2.9, -2}, Case{0.0, 0}, Case{2147483646.0, 2147483646}, Case{2147483647.0, kIntMax},
        Case{3e9, kIntMax}, Case{-3e9, kIntMin}, Case{std::numeric_limits<double>::infinity(), kIntMax},
        Case{-std::numeric_limits<double>::infinity(), kIntMin}, Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
    EXPECT_EQ(StgMath::TruncToInt(c.in), c.out) << c.in;
  }
  EXPECT_EQ(StgMath::AddInt(kIntMax, kIntMax), kIntMax);
  EXPECT_EQ(StgMath::SubtractInt(kIntMin, kIntMax), kIntMin);
}

TEST(StgMathHelpers, RoundDownToTen) {
  EXPECT_EQ(StgMath::RoundDownToTen(12345), 12340);
  // Rounding goes toward zero, so -15 gives -10 and not -20.
  EXPECT_EQ(StgMath::RoundDownToTen(-15), -10);
  EXPECT_EQ(StgMath::RoundDownToTen(9999999999LL), 9999999990LL);
}

TEST(StgMathHelpers, CompactListKeepsOrder) {
  int a = 1, b = 2, c = 3;
  std::vector<int*> list = {&a, nullptr, &b, nullptr, &c};
  StgMath::CompactList(&list);
  EXPECT_EQ(list, (std::vector<int*>{&a, &b, &c}));
  std::vector<std::unique_ptr<int>> owned;
  owned.push_back(nullptr);
  owned.push_back(std::make_unique<int>(4));
  // The elements here cannot be copied, so compaction has to move them.
  StgMath::CompactList(&owned);
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_EQ(*owned[0], 4);
  // A null list is accepted. The type is spelled out because it cannot be deduced from nullptr.
  StgMath::CompactList<std::vector<int*>>(nullptr);
}

TEST(StgMathHelpers, ResolutionPresetNames) {
  std::int32_t w = -1, h = -1;
  EXPECT_TRUE(StgMath::TryParseResolutionPreset("_800x600", w, h));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_TRUE(StgMath::TryParseResolutionPreset("_3840x2160", w, h));
  EXPECT_EQ(w, 3840);
  EXPECT_EQ(h, 2160);
  // Each failure must write zeros: w and h still hold 3840 and 2160 when the loop starts. The last
  // entry has the right shape but a width too large for 32 bits.
  for (const char* bad : {"", "Native", "_x600", "_800x", "_80a0x600", "_99999999999x1"}) {
    EXPECT_FALSE(StgMath::TryParseResolutionPreset(bad, w, h)) << bad;
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
  }
}

}  // namespace

namespace {

TEST(StgMathHelpers, ScreenToWorldDeltaThroughTheCamera) {
  EXPECT_EQ(qv::StgMath::ScreenToWorldDelta({10, 20}, nullptr, {384, 448}), eng::Vec2(0, 0));
  eng::CameraView cam;
  cam.orthographic = true;
  // The size is half the visible height, so 2 * 224 units cover 448 pixels. With 112 below, a
  // pixel is half a unit and 40 pixels become 20 units.
  cam.orthographicSize = 224;  // one unit per pixel on a 448-pixel-high screen
  cam.position = {0, 0, -10};
  const eng::Vec2 d = qv::StgMath::ScreenToWorldDelta({10, 20}, &cam, {384, 448});
  EXPECT_NEAR(d.x, 10.0f, 1e-3f);
  EXPECT_NEAR(d.y, 20.0f, 1e-3f);
  cam.orthographicSize = 112;
  EXPECT_NEAR(qv::StgMath::ScreenToWorldDelta({0, 40}, &cam, {384, 448}).y, 20.0f, 1e-3f);
  // Looking away from the plane: the rays miss it.
  cam.rotation = glm::angleAxis(glm::pi<float>(), eng::Vec3(0, 1, 0));
  EXPECT_EQ(qv::StgMath::ScreenToWorldDelta({10, 20}, &cam, {384, 448}), eng::Vec2(0, 0));
}

}  // namespace
