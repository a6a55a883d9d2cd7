// Set/Increase/Decrease on data numbers: what each form returns and, as
// important for replays, how many draws it takes from the seeded generator.

#include <gtest/gtest.h>

#include "stg/game_context_plane.h"
#include "stg/stg_math.h"
#include "stg/stg_random.h"

namespace {

using qv::EventActionType;
using qv::RTDirNumber;
using qv::RTFloatNumber;
using qv::RTIntNumber;
using qv::RTPosNumber;
using qv::RTSubject;
using qv::StgMath;
using qv::StgRandom;
using qv::SubtractiveRandom;

constexpr auto kSet = EventActionType::Set;
constexpr auto kInc = EventActionType::Increase;
constexpr auto kDec = EventActionType::Decrease;

// Seeds the game's generator and a reference alike. Each NextRange call stands for one draw the
// tested code must have made, so the number and order of these calls are part of what a test
// expects.
class NumberChangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static state that the aimed direction test changes, so it is reset for each test.
    qv::GameContext::playerPosition = {0, 0, 0};
    StgRandom::SetSeed(kSeed);
    ref_ = SubtractiveRandom(kSeed);
  }
  // Repeats the arithmetic of the game's range draw, including the cast to float before scaling,
  // because results are compared for exact equality. A draw of 0.5 between 10 and 15 gives 12.5.
  float NextRange(float lo, float hi) {
    const float r = static_cast<float>(ref_.NextDouble());
    return (hi - lo) * r + lo;
  }
  // The generator has made exactly the draws the reference has.
  void ExpectInStep() { EXPECT_EQ(StgRandom::Range(0, 1), NextRange(0, 1)); }

  static constexpr std::int32_t kSeed = 99;
  SubtractiveRandom ref_{kSeed};
  // A base of 10 with a range of 5, so a draw lies between 10 and 15.
  const RTFloatNumber randomValue_ = *RTFloatNumber::Parse("10+5");
};

TEST_F(NumberChangesTest, FloatApplyDrawsOnceAndSetKeepsRandomness) {
  const RTFloatNumber current = *RTFloatNumber::Parse("1+2");
  // Only the change value is drawn. The current number gives its base of 1 and keeps its own range
  // of 2 for later draws.
  const auto inc = StgMath::ApplyChangeRTFloat(kInc, current, randomValue_, false);
  EXPECT_EQ(inc.m_Value, 1 + NextRange(10, 15));
  EXPECT_EQ(inc.m_Range, 2.0f);
  EXPECT_TRUE(inc.m_IsRandom);
  const auto dec = StgMath::ApplyChangeRTFloat(kDec, current, randomValue_, false);
  EXPECT_EQ(dec.m_Value, 1 - NextRange(10, 15));

  // Set without fixing returns the value number itself: no draw now, one per later use.
  const auto set = StgMath::ApplyChangeRTFloat(kSet, current, randomValue_, false);
  EXPECT_EQ(set, randomValue_);
  // The check takes one draw from both generators, so they stay in step and the test can go on.
  ExpectInStep();
  const auto fixed = StgMath::ApplyChangeRTFloat(kSet, current, randomValue_, true);
  EXPECT_FALSE(fixed.m_IsRandom);
  EXPECT_EQ(fixed.m_Value, NextRange(10, 15));
  ExpectInStep();
}

TEST_F(NumberChangesTest, RangeFormsShareOneDraw) {
  const RTFloatNumber a(1), b(4);
  // One draw moves both ends, so the distance of 3 between them is kept. Two draws could even swap
  // the ends.
  const auto [ia, ib] = StgMath::ApplyChangeRTFloatRange(kInc, a, b, randomValue_, false);
  const float v = NextRange(10, 15);
  EXPECT_EQ(ia.m_Value, 1 + v);
  EXPECT_EQ(ib.m_Value, 4 + v);
  const auto [fa, fb] = StgMath::ApplyChangeRTFloatRange(kSet, a, b, randomValue_, true);
  EXPECT_EQ(fa, fb);
  EXPECT_EQ(fa.m_Value, NextRange(10, 15));
  // The Eval forms return plain floats instead of numbers, again with one draw for both ends.
  const auto [ea, eb] = StgMath::EvalChangeFloatRange(kDec, a, b, randomValue_);
  const float w = NextRange(10, 15);
  EXPECT_EQ(ea, 1 - w);
  EXPECT_EQ(eb, 4 - w);
  ExpectInStep();
}

TEST_F(NumberChangesTest, IntegerForms) {
  const RTIntNumber current(5);
  EXPECT_EQ(StgMath::ApplyChangeRTInt(kInc, current, RTIntNumber(3), false).m_Value, 8);
  EXPECT_EQ(StgMath::ApplyChangeRTInt(kDec, current, RTIntNumber(3), false).m_Value, 2);
  // The sum stops at the largest integer instead of wrapping round, and the next line does the
  // same at the smallest.
  EXPECT_EQ(StgMath::ApplyChangeRTInt(kInc, RTIntNumber(2147483647), RTIntNumber(1), false).m_Value, 2147483647);
  EXPECT_EQ(StgMath::EvalChangeInt(kDec, RTIntNumber(-2147483647), RTIntNumber(10)), -2147483647 - 1);

  // A float value on an integer property: truncated.
  const RTFloatNumber f29(2.9f);
  EXPECT_EQ(StgMath::ApplyChangeRTIntByFloat(kInc, current, f29, false).m_Value, 7);
  EXPECT_EQ(StgMath::EvalChangeIntByFloat(kInc, current, f29), 7);
  // Shows that the value is truncated before the sum: 5 - 2 is 3, while truncating 5 - 2.9 would
  // give 2.
  EXPECT_EQ(StgMath::EvalChangeIntByFloat(kDec, current, f29), 3);
  // One either way of 2.5 starts at 1.5, truncated to 1, and is 2 wide. The result stays random,
  // so nothing is drawn yet.
  const auto conv = StgMath::ApplyChangeRTIntByFloat(kSet, current, *RTFloatNumber::Parse("2.5+-1"), false);
  EXPECT_EQ(conv.m_Value, 1);
  EXPECT_EQ(conv.m_Range, 2);
  EXPECT_TRUE(conv.m_IsRandom);
  ExpectInStep();
  // Too large for an integer, where a plain cast would be undefined, so the result is held at the
  // limit.
  EXPECT_EQ(StgMath::EvalChangeIntByFloat(kInc, current, RTFloatNumber(1e20f)), 2147483647);
}

TEST_F(NumberChangesTest, AimedDirectionTakesShiftIntoOffset) {
  // Straight below the origin, which is a direction of 90 degrees.
  qv::GameContext::playerPosition = {0, -100, 0};
  const RTDirNumber aimed = *RTDirNumber::Parse("player");
  const RTSubject origin = RTSubject::At({0, 0});
  // The base of an aimed number is worked out at each use, so the shift is kept beside it: 90 from
  // the aim plus 15 gives 105.
  const auto shifted = StgMath::ApplyChangeRTDir(kInc, aimed, RTDirNumber(15), origin, false);
  EXPECT_EQ(shifted.value, 0.0f);
  EXPECT_EQ(shifted.offset, 15.0f);
  EXPECT_FLOAT_EQ(shifted.GetValue(origin), 105.0f);
  // The end value of a gradual change is the base, whatever the shift.
  EXPECT_EQ(StgMath::EvalChangeDir(kInc, aimed, RTDirNumber(15), origin), 0.0f);
  EXPECT_EQ(StgMath::EvalChangeDir(kInc, RTDirNumber(30), RTDirNumber(15), origin), 45.0f);
  EXPECT_EQ(StgMath::EvalChangeDirAt(kDec, RTDirNumber(30), RTDirNumber(15), {0, 0}), 15.0f);
  // Set evaluates the value from the given object: aimed from the origin.
  EXPECT_FLOAT_EQ(StgMath::EvalChangeDir(kSet, RTDirNumber(30), aimed, origin), 90.0f);
  // Fixing turns the aim into a plain 90 that no longer follows the player.
  const auto fixed = StgMath::ApplyChangeRTDirAt(kSet, RTDirNumber(1), aimed, {0, 0}, true);
  EXPECT_EQ(fixed.mode, qv::DirMode::Fixed);
  EXPECT_FLOAT_EQ(fixed.value, 90.0f);
}

TEST_F(NumberChangesTest, DirectionRangeEvalDrawsPerBoundOnlyWhenShifting) {
  const RTDirNumber value = *RTDirNumber::Parse("0+10");
  const RTDirNumber a(100), b(200);
  // Here each bound gets its own draw, a first and then b, unlike the float range forms.
  // Reordering the draws would change replays.
  const auto [ra, rb] = StgMath::EvalChangeDirRange(kInc, a, b, value, {0, 0});
  EXPECT_EQ(ra, 100 + NextRange(0, 10));
  EXPECT_EQ(rb, 200 + NextRange(0, 10));
  // Set draws once and gives both bounds the same value.
  const auto [sa, sb] = StgMath::EvalChangeDirRange(kSet, a, b, value, {0, 0});
  EXPECT_EQ(sa, NextRange(0, 10));
  EXPECT_EQ(sb, sa);
  ExpectInStep();

  // The Apply form shares one draw between the bounds even when shifting.
  const auto [pa, pb] = StgMath::ApplyChangeRTDirRange(kInc, a, b, value, {0, 0}, false);
  const float v = NextRange(0, 10);
  EXPECT_EQ(pa.value, 100 + v);
  EXPECT_EQ(pb.value, 200 + v);
  ExpectInStep();
}

TEST_F(NumberChangesTest, PositionForms) {
  const RTSubject obj = RTSubject::At({30, 40});
  // With true the number reads x: the object at (30, 40) gives 30.
  const RTPosNumber self = *RTPosNumber::Parse("self", true);
  // As with aimed directions, the shift goes into the offset, so the number still follows the
  // object: 30 - 5 is 25.
  const auto shifted = StgMath::ApplyChangeRTPos(kDec, self, RTPosNumber(5), obj, false);
  EXPECT_EQ(shifted.offset, -5.0f);
  EXPECT_EQ(shifted.GetValue(obj), 25.0f);
  // The gradual form drops the shift for a number that follows an object and returns its base, 0.
  // A fixed 100 is shifted to 105.
  EXPECT_EQ(StgMath::EvalChangePos(kInc, self, RTPosNumber(5), obj), 0.0f);
  EXPECT_EQ(StgMath::EvalChangePos(kInc, RTPosNumber(100), RTPosNumber(5), obj), 105.0f);
  // Set with fixing evaluates the value for the object once.
  const auto fixed = StgMath::ApplyChangeRTPos(kSet, RTPosNumber(1), *RTPosNumber::Parse("self", true), obj, true);
  EXPECT_EQ(fixed.mode, qv::PosMode::Fixed);
  EXPECT_EQ(fixed.value, 30.0f);
  // Without fixing the number itself is kept, so it is evaluated anew for whichever object uses
  // it.
  const auto kept = StgMath::ApplyChangeRTPos(kSet, RTPosNumber(1), self, obj, false);
  EXPECT_EQ(kept, self);
}

TEST_F(NumberChangesTest, UnknownActionBehavesAsSet) {
  const auto bad = static_cast<EventActionType>(5);
  EXPECT_EQ(StgMath::ApplyChangeRTFloat(bad, RTFloatNumber(1), RTFloatNumber(9), true).m_Value, 9.0f);
  // Even when asked to fix on set, an unknown action keeps the value number
  // itself, randomness and all, and draws nothing.
  const RTFloatNumber random = *RTFloatNumber::Parse("9+1");
  EXPECT_EQ(StgMath::ApplyChangeRTFloat(bad, RTFloatNumber(1), random, true), random);
  ExpectInStep();
  EXPECT_EQ(StgMath::EvalChangeFloat(bad, RTFloatNumber(1), RTFloatNumber(9)), 9.0f);
  EXPECT_EQ(StgMath::EvalChangeInt(bad, RTIntNumber(1), RTIntNumber(9)), 9);
}

}  // namespace

namespace {

// -5 minus -2147483648 is 2147483643, which fits. Negating the change first would overflow 32
// bits, and clamping that negation would end one too low, at 2147483642.
TEST(NumberChangesLimits, DecreaseBySmallestIntegerIsExact) {
  const qv::RTIntNumber current(-5);
  const qv::RTIntNumber smallest(-2147483647 - 1);
  EXPECT_EQ(qv::StgMath::ApplyChangeRTInt(qv::EventActionType::Decrease, current, smallest, false).m_Value, 2147483643);
  EXPECT_EQ(qv::StgMath::EvalChangeInt(qv::EventActionType::Decrease, current, smallest), 2147483643);
}

}  // namespace
