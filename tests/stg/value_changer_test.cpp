/*
 * Drives value changers by hand and checks what reaches their setters. A changer is taken with
 * Obtain, given a getter, target, curve, duration and setter by Setup, advanced by Step until it
 * reports that it is finished, and handed back with Recycle. The lambdas capture locals by
 * reference, so a changer must not be stepped after those locals are gone. Free changers are kept
 * per kind and shared by all tests, so the pool test compares counts with earlier ones and not
 * with fixed numbers.
 */
#include "stg/value_changer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using qv::AngleValueChanger;
using qv::CalculateMode;
using qv::ChangeMode;
using qv::FloatValueChanger;
using qv::IntValueChanger;
using qv::RTDirNumber;
using qv::RTDirValueChanger;
using qv::RTFloatNumber;
using qv::RTFloatValueChanger;
using qv::RTIntNumber;
using qv::RTIntValueChanger;
using qv::RTPosNumber;
using qv::RTPosValueChanger;
using qv::ValueChangerPool;

constexpr auto kAdd = CalculateMode::Addtive;
constexpr auto kExplicit = CalculateMode::Explicit;

// Runs a float changer to the end and returns every value written.
std::vector<float> RunFloat(float start, float target, ChangeMode mode, int time, CalculateMode calc,
                            float drift = 0.0f) {
  float v = start;
  std::vector<float> writes;
  auto* c = FloatValueChanger::Obtain();
  // The getter reads the live variable, so a change made between steps is visible to the changer.
  c->Setup([&] { return v; }, target, mode, time, calc,
           [&](float x) {
             v = x;
             writes.push_back(x);
           });
  // The limit ends the loop even if a changer never reports that it is finished.
  for (int guard = 0; guard < 100; ++guard) {
    c->Step();
    // Leaving before the drift is added means that four steps see only three drifts.
    if (c->IsFinished()) break;
    v += drift;  // something else moving the property between steps
  }
  c->Recycle();
  return writes;
}

TEST(ValueChanger, LinearAddtiveReachesTargetAtLastStep) {
  const auto w = RunFloat(0, 10, ChangeMode::Linear, 4, kAdd);
  EXPECT_EQ(w, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f}));
}

TEST(ValueChanger, LinearExplicitEndsOnTargetDespiteOtherChanges) {
  const auto w = RunFloat(0, 10, ChangeMode::Linear, 4, kExplicit, 1.0f);
  ASSERT_EQ(w.size(), 4u);
  EXPECT_FLOAT_EQ(w.back(), 10.0f);
  // Addtive instead adds both changes up.
  EXPECT_FLOAT_EQ(RunFloat(0, 10, ChangeMode::Linear, 4, kAdd, 1.0f).back(), 13.0f);
}

TEST(ValueChanger, SineCurves) {
  // The half curve is 10 * sin(pi * t / 4), so it peaks at step 2 and returns to the start. The
  // full curve below uses twice the angle, peaks at step 1 and swings to -10 at step 3.
  const auto half = RunFloat(0, 10, ChangeMode::SineHalf, 4, kAdd);
  ASSERT_EQ(half.size(), 4u);
  EXPECT_NEAR(half[0], 7.0710678f, 1e-4f);
  EXPECT_NEAR(half[1], 10.0f, 1e-4f);
  EXPECT_NEAR(half[2], 7.0710678f, 1e-4f);
  EXPECT_NEAR(half[3], 0.0f, 1e-4f);
  const auto full = RunFloat(0, 10, ChangeMode::Sine, 4, kAdd);
  ASSERT_EQ(full.size(), 4u);
  EXPECT_NEAR(full[0], 10.0f, 1e-4f);
  EXPECT_NEAR(full[1], 0.0f, 1e-4f);
  EXPECT_NEAR(full[2], -10.0f, 1e-4f);
  EXPECT_NEAR(full[3], 0.0f, 1e-4f);
}

// A change time of 0 or less has no curve to follow: it lands on the target
// in one step whatever the mode. A time of 1 is an ordinary one-step change:
// Linear lands on the target, the sine curves come back to where they began.
TEST(ValueChanger, ChangeTimeOfOneFollowsTheCurveZeroOrLessAppliesAtOnce) {
  const ChangeMode modes[] = {ChangeMode::Linear, ChangeMode::Sine, ChangeMode::SineHalf};
  for (int time : {1, 0, -5}) {
    for (ChangeMode mode : modes) {
      const bool atTarget = time <= 0 || mode == ChangeMode::Linear;
      SCOPED_TRACE(testing::Message() << "time " << time << " mode " << static_cast<int>(mode));
      for (CalculateMode calc : {kAdd, kExplicit}) {
        const auto w = RunFloat(3, 10, mode, time, calc);
        ASSERT_EQ(w.size(), 1u);
        EXPECT_NEAR(w[0], atTarget ? 10.0f : 3.0f, 1e-5f);
      }
      int iv = 0;
      auto* ic = IntValueChanger::Obtain();
      ic->Setup([&] { return iv; }, 7, mode, time, kAdd, [&](int x) { iv = x; });
      ic->Step();
      EXPECT_TRUE(ic->IsFinished());
      // The integer starts at 0, so a sine curve of one step ends where it began.
      EXPECT_EQ(iv, atTarget ? 7 : 0);
      ic->Recycle();

      RTDirNumber d = *RTDirNumber::Parse("player");
      const float before = d.value + d.offset;
      auto* dc = RTDirValueChanger::Obtain();
      dc->Setup([&] { return d; }, 40, mode, time, kExplicit, [&](RTDirNumber n) { d = n; });
      dc->Step();
      EXPECT_TRUE(dc->IsFinished());
      // For a number relative to the player the change goes into the offset, so the sum is what
      // has to match.
      EXPECT_NEAR(d.value + d.offset, atTarget ? 40.0f : before, 1e-5f);
      dc->Recycle();
    }
  }
  EXPECT_TRUE(qv::ValueChanger::AppliesAtOnce(0));
  EXPECT_FALSE(qv::ValueChanger::AppliesAtOnce(1));
}

TEST(ValueChanger, IntegersWriteOnlyWholeUnits) {
  int v = 0;
  std::vector<int> writes;
  auto* c = IntValueChanger::Obtain();
  c->Setup([&] { return v; }, 1, ChangeMode::Linear, 3, kAdd,
           [&](int x) {
             v = x;
             writes.push_back(x);
           });
  c->Step();
  c->Step();
  // Each step is worth a third of a unit. The fractions have to be carried along until they make a
  // whole one, which gives a single write at the third step.
  EXPECT_TRUE(writes.empty());
  EXPECT_FALSE(c->IsFinished());
  c->Step();
  EXPECT_EQ(writes, std::vector<int>{1});
  EXPECT_TRUE(c->IsFinished());
  c->Recycle();

  // Near the 32-bit limits the difference and the writes saturate.
  v = -2000000000;
  auto* big = IntValueChanger::Obtain();
  big->Setup([&] { return v; }, 2000000000, ChangeMode::Linear, 2, kAdd, [&](int x) { v = x; });
  // The true difference of 4000000000 does not fit and is cut to 2147483647. From -2000000000 that
  // leads to about 147483647, which is above zero but short of the target.
  EXPECT_EQ(big->totalDelta, 2147483647);
  big->Step();
  big->Step();
  EXPECT_GT(v, 0);
  big->Recycle();
}

TEST(ValueChanger, AngleWrapTakesTheShortWay) {
  for (bool wrap : {true, false}) {
    float a = 350;
    auto* c = AngleValueChanger::Obtain();
    c->Setup([&] { return a; }, 10, wrap, ChangeMode::Linear, 4, kAdd, [&](float x) { a = x; });
    // The plain difference is 10 - 350 = -340; a full turn added makes it 20, and 350 + 20 gives
    // the 370 below.
    EXPECT_FLOAT_EQ(c->totalDelta, wrap ? 20.0f : -340.0f);
    while (!c->IsFinished()) c->Step();
    // Not brought back into any range: 370 with wrap.
    EXPECT_FLOAT_EQ(a, wrap ? 370.0f : 10.0f);
    c->Recycle();
  }
}

TEST(ValueChanger, DataNumbersKeepRangeAndMode) {
  RTFloatNumber f = *RTFloatNumber::Parse("2+3");
  auto* fc = RTFloatValueChanger::Obtain();
  // The setter replaces the whole number, so range and random flag survive only if the changer
  // carries them over from what the getter returned.
  fc->Setup([&] { return f; }, 10, ChangeMode::Linear, 4, kAdd, [&](RTFloatNumber n) { f = n; });
  while (!fc->IsFinished()) fc->Step();
  EXPECT_FLOAT_EQ(f.m_Value, 10.0f);
  EXPECT_EQ(f.m_Range, 3.0f);
  EXPECT_TRUE(f.m_IsRandom);
  fc->Recycle();

  RTIntNumber i = *RTIntNumber::Parse("0+2");
  auto* ic = RTIntValueChanger::Obtain();
  ic->Setup([&] { return i; }, 6, ChangeMode::Linear, 3, kExplicit, [&](RTIntNumber n) { i = n; });
  while (!ic->IsFinished()) ic->Step();
  EXPECT_EQ(i.m_Value, 6);
  EXPECT_EQ(i.m_Range, 2);
  EXPECT_TRUE(i.m_IsRandom);
  ic->Recycle();
}

TEST(ValueChanger, RelativeNumbersChangeTheirOffset) {
  RTDirNumber d = *RTDirNumber::Parse("player");
  auto* dc = RTDirValueChanger::Obtain();
  dc->Setup([&] { return d; }, 30, ChangeMode::Linear, 3, kAdd, [&](RTDirNumber n) { d = n; });
  while (!dc->IsFinished()) dc->Step();
  // The value stays 0 and the mode stays relative; moving the value would not touch what the
  // offset is measured from.
  EXPECT_EQ(d.value, 0.0f);
  EXPECT_FLOAT_EQ(d.offset, 30.0f);
  EXPECT_EQ(d.mode, qv::DirMode::Player);
  dc->Recycle();

  // Explicit on a relative number settles value + offset on the target,
  // even when the offset was moved meanwhile.
  RTPosNumber p = *RTPosNumber::Parse("self", true);
  p.offset = 4;
  auto* pc = RTPosValueChanger::Obtain();
  pc->Setup([&] { return p; }, 20, ChangeMode::Linear, 5, kExplicit, [&](RTPosNumber n) { p = n; });
  for (int k = 0; k < 5; ++k) {
    pc->Step();
    p.offset += 0.5f;
  }
  // Takes back the drift added after the fifth step, leaving what that step wrote.
  p.offset -= 0.5f;
  EXPECT_FLOAT_EQ(p.offset, 20.0f);
  EXPECT_EQ(p.value, 0.0f);
  pc->Recycle();

  // A number built from a plain value is not relative, so here the value itself moves and the
  // offset stays 0.
  RTPosNumber fixed(100);
  auto* fx = RTPosValueChanger::Obtain();
  fx->Setup([&] { return fixed; }, 50, ChangeMode::Linear, 2, kExplicit, [&](RTPosNumber n) { fixed = n; });
  while (!fx->IsFinished()) fx->Step();
  EXPECT_FLOAT_EQ(fixed.value, 50.0f);
  EXPECT_EQ(fixed.offset, 0.0f);
  fx->Recycle();
}

TEST(ValueChanger, MissingGetterOrSetterFinishesWithoutWriting) {
  float v = 1;
  auto* c = FloatValueChanger::Obtain();
  // With no setter the steps still count, so the changer finishes on time and can be recycled.
  c->Setup([&] { return v; }, 10, ChangeMode::Linear, 2, kAdd, nullptr);
  c->Step();
  c->Step();
  EXPECT_TRUE(c->IsFinished());
  EXPECT_EQ(v, 1.0f);
  c->Recycle();
}

TEST(ValueChangerPool, RecycleReturnsToOwnKindWithTagCleared) {
  auto* c = FloatValueChanger::Obtain();
  c->SetTag(3);
  // Counted after the changer has left the pool, so that handing it back adds exactly one.
  const std::size_t floatsBefore = ValueChangerPool::FreeCount<FloatValueChanger>();
  const std::size_t intsBefore = ValueChangerPool::FreeCount<IntValueChanger>();
  c->Recycle();
  // The changer can still be read here because recycling keeps the object for reuse.
  EXPECT_EQ(c->GetTag(), -1);
  EXPECT_EQ(ValueChangerPool::FreeCount<FloatValueChanger>(), floatsBefore + 1);
  EXPECT_EQ(ValueChangerPool::FreeCount<IntValueChanger>(), intsBefore);
  // A second recycle of the same changer must not put it on the stack twice.
  c->Recycle();
  EXPECT_EQ(ValueChangerPool::FreeCount<FloatValueChanger>(), floatsBefore + 1);
  // The changer handed back last comes out first. The next call must give another one; a double
  // entry would hand the same changer to two users.
  EXPECT_EQ(FloatValueChanger::Obtain(), c);
  EXPECT_NE(FloatValueChanger::Obtain(), c);
}

}  // namespace
