/*
 * Pins the exact number sequences behind the seeded game randomness and the ranges built on them.
 * SubtractiveRandom is compared with fixed samples and with an independent generator; StgRandom is
 * then compared with a fresh SubtractiveRandom of the same seed. StgRandom is one shared stream,
 * so a test has to set the seed before it relies on exact values. The number of samples a call
 * draws is part of the contract, since one more or one less shifts every later value.
 */
#include "stg/stg_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "engine/log.h"

namespace {

using qv::StgRandom;
using qv::SubtractiveRandom;

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Written out from the textbook description with 64-bit intermediates and an
// explicit reduction to signed 32 bits, so it shares no code with the game's.
class ReferenceGenerator {
 public:
  explicit ReferenceGenerator(std::int64_t seed) {
    const std::int64_t m = 2147483647;
    // Negating in 64 bits is what lets the smallest seed work: -2^31 becomes 2^31 and is then cut
    // to 2^31 - 1, the same start as the largest seed.
    std::int64_t t = seed < 0 ? -seed : seed;
    if (t > m) t = m;
    std::int64_t mj = 161803398 - t;
    s[55] = To32(mj);
    std::int64_t mk = 1;
    for (int i = 1; i <= 54; ++i) {
      // 21 and 55 share no factor, so the 54 steps fill each slot from 1 to 54 once, in scattered
      // order. Slot 55 is set above and slot 0 stays unused.
      const int ii = (21 * i) % 55;
      s[ii] = To32(mk);
      mk = To32(mj - mk);
      if (mk < 0) mk += m;
      mj = s[ii];
    }
    for (int pass = 0; pass < 4; ++pass)
      for (int i = 1; i <= 55; ++i) {
        // The partner slot lies 31 places further on, wrapped into 1 to 55: slot 1 uses 32 and
        // slot 55 uses 31. Slots are updated in place, so later ones in a pass already see new
        // values.
        std::int64_t v = To32(static_cast<std::int64_t>(s[i]) - s[1 + (i + 30) % 55]);
        if (v < 0) v += m;
        s[i] = To32(v);
      }
  }
  std::int64_t Sample() {
    // Both indices circle through 1 to 55 and skip 0, with b staying 21 ahead; the first sample
    // uses slots 1 and 22.
    a = a + 1 == 56 ? 1 : a + 1;
    b = b + 1 == 56 ? 1 : b + 1;
    std::int64_t r = To32(static_cast<std::int64_t>(s[a]) - s[b]);
    // Without this step a sample could equal the divisor 2147483647, and the double made from it
    // would be exactly 1.
    if (r == 2147483647) r = 2147483646;
    if (r < 0) r += 2147483647;
    s[a] = To32(r);
    return r;
  }

 private:
  static std::int32_t To32(std::int64_t x) {
    // Keeps the low 32 bits and reads them as signed, so 2147483648 becomes -2147483648. Doing it
    // in 64 bits avoids signed overflow, which C++ leaves undefined.
    std::int64_t low = x & 0xFFFFFFFFLL;
    return static_cast<std::int32_t>(low >= 0x80000000LL ? low - 0x100000000LL : low);
  }
  std::int32_t s[56] = {};
  int a = 0;
  int b = 21;
};

// Consumes from StgRandom and checks it sits exactly `draws` samples after `seed`.
void ExpectDrawsConsumed(std::int32_t seed, int draws) {
  SubtractiveRandom ref(seed);
  for (int i = 0; i < draws; ++i) ref.Sample();
  // Over 0 to 1 the float range returns the sample itself, so equality shows that the stream
  // stands at this point. The check below draws one more sample from StgRandom.
  const float expected = static_cast<float>(ref.NextDouble());
  EXPECT_EQ(StgRandom::Range(0.0f, 1.0f), expected) << "expected " << draws << " draws";
}

TEST(SubtractiveRandom, KnownSequencesForSmallSeeds) {
  struct Case {
    std::int32_t seed;
    std::vector<std::int32_t> samples;
  };
  const std::vector<Case> cases = {
      {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829}},
      {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}},
      {42, {1434747710, 302596119, 269548474, 1122627734, 361709742}},
  };
  for (const auto& c : cases) {
    SubtractiveRandom g(c.seed);
    for (std::int32_t expected : c.samples) EXPECT_EQ(g.Sample(), expected) << "seed " << c.seed;
  }
}

TEST(SubtractiveRandom, MatchesReferenceIncludingSeedsThatWrapTheState) {
  // Seeds above the seed constant make the state leave the 32-bit range
  // during mixing; the reference wraps like the original arithmetic.
  for (std::int32_t seed : {0, 1, -1, 7, 161803398, 161803399, 1000000000, 2000000000, kIntMax, kIntMin}) {
    SubtractiveRandom g(seed);
    ReferenceGenerator ref(seed);
    // 500 samples go round the 55 slots about nine times, so values that the generator wrote back
    // are read again too.
    for (int i = 0; i < 500; ++i) ASSERT_EQ(g.Sample(), ref.Sample()) << "seed " << seed << " sample " << i;
  }
}

TEST(SubtractiveRandom, SignOfSeedDoesNotMatterAndSmallestSeedActsAsLargest) {
  for (auto [a, b] : {std::pair{12345, -12345}, std::pair{kIntMin, kIntMax}}) {
    SubtractiveRandom ga(a), gb(b);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(ga.Sample(), gb.Sample());
  }
}

TEST(SubtractiveRandom, DoublesAndBoundedIntegersFollowSamples) {
  SubtractiveRandom g(99), ref(99);
  EXPECT_EQ(g.NextDouble(), ref.Sample() * (1.0 / 2147483647));
  // Small width: one sample scaled.
  const std::int32_t s = ref.Sample();
  // The upper bound is exclusive: the width is 10 - (-5) = 15 and the scaled sample stays below
  // it.
  EXPECT_EQ(g.NextBounded(-5, 10), -5 + static_cast<std::int32_t>(s * (1.0 / 2147483647) * 15));
  // Width above 2^31 - 1: two samples, the second's parity signs the first.
  std::int32_t r1 = ref.Sample();
  const std::int32_t r2 = ref.Sample();
  if (r2 % 2 == 0) r1 = -r1;
  // The signed r1 lies within 2147483646 of zero, so the sum runs from 0 to 4294967292 and the
  // quotient stays below 1.
  const double d = (r1 + 2147483646.0) / 4294967293.0;
  const std::int64_t width = 4294967296LL;
  EXPECT_EQ(g.NextBounded(kIntMin, 2147483648LL),
            static_cast<std::int32_t>(static_cast<std::int64_t>(d * width) + kIntMin));
  // Equal samples here show that the two bounded calls together used three samples, one for the
  // narrow range and two for the wide one.
  EXPECT_EQ(g.Sample(), ref.Sample());
}

TEST(StgRandom, SameSeedSameSequenceAndSeedIsRemembered) {
  StgRandom::SetSeed(2024);
  EXPECT_EQ(StgRandom::GetSeed(), 2024);
  std::vector<float> first;
  std::vector<std::int32_t> firstInts;
  for (int i = 0; i < 20; ++i) {
    first.push_back(StgRandom::Range(-3.0f, 8.0f));
    // Alternating float and integer calls checks that both kinds replay from the one seed.
    firstInts.push_back(StgRandom::RangeInclusive(-100, 100));
  }
  StgRandom::SetSeed(2024);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(StgRandom::Range(-3.0f, 8.0f), first[i]);
    EXPECT_EQ(StgRandom::RangeInclusive(-100, 100), firstInts[i]);
  }
}

TEST(StgRandom, FloatRangeIsComputedInSinglePrecision) {
  StgRandom::SetSeed(5);
  SubtractiveRandom ref(5);
  for (int i = 0; i < 50; ++i) {
    // The sample is narrowed to float before scaling; scaling in double and narrowing afterwards
    // could round differently.
    const float r = static_cast<float>(ref.NextDouble());
    const float lo = -12.5f;
    const float hi = 40.25f;
    EXPECT_EQ(StgRandom::Range(lo, hi), (hi - lo) * r + lo);
  }
  EXPECT_EQ(StgRandom::Range(5.0f, 5.0f), 5.0f);
}

TEST(StgRandom, InclusiveIntegerRanges) {
  StgRandom::SetSeed(77);
  std::set<std::int32_t> seen;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(StgRandom::RangeInclusive(3, 3), 3);
    const std::int32_t v = StgRandom::RangeInclusive(0, 1);
    EXPECT_TRUE(v == 0 || v == 1);
    seen.insert(v);
  }
  // The fixed seed makes this repeatable, so it cannot fail by chance.
  EXPECT_EQ(seen.size(), 2u);
  // The upper bound + 1 is taken in 64 bits: no overflow at the top.
  for (int i = 0; i < 50; ++i) {
    EXPECT_GE(StgRandom::RangeInclusive(kIntMax - 1, kIntMax), kIntMax - 1);
    const std::int32_t any = StgRandom::RangeInclusive(kIntMin, kIntMax);
    (void)any;
  }
}

TEST(StgRandom, FullIntegerRangeTakesTwoSamples) {
  StgRandom::SetSeed(31);
  StgRandom::RangeInclusive(kIntMin, kIntMax);
  ExpectDrawsConsumed(31, 2);
}

TEST(StgRandom, ReversedBoundsLogAndReturnLowWithoutDrawing) {
  StgRandom::SetSeed(8);
  eng::LogCapture cap;
  EXPECT_EQ(StgRandom::RangeInclusive(10, 4), 10);
  EXPECT_EQ(StgRandom::RangeInclusive(kIntMax, kIntMin), kIntMax);
  EXPECT_EQ(cap.Count(eng::LogLevel::Error), 2);
  EXPECT_TRUE(cap.Contains("StgRandom"));
  // The rejected calls must leave the stream alone: the next value is still the first one of seed
  // 8.
  ExpectDrawsConsumed(8, 0);
}

TEST(StgRandom, FloatBoundsAreTruncatedTowardZeroAndSaturated) {
  StgRandom::SetSeed(3);
  for (int i = 0; i < 100; ++i) {
    // -1.9 becomes -1 and 1.9 becomes 1; rounding down would let -2 through.
    const std::int32_t v = StgRandom::RangeInclusiveFromFloats(-1.9f, 1.9f);
    EXPECT_GE(v, -1);
    EXPECT_LE(v, 1);
  }
  EXPECT_EQ(StgRandom::RangeInclusiveFromFloats(std::numeric_limits<float>::quiet_NaN(), 0.0f), 0);
  // Both bounds saturate to the same integer, leaving a range of one value.
  EXPECT_EQ(StgRandom::RangeInclusiveFromFloats(1e20f, 1e30f), kIntMax);
}

TEST(EffectRandom, StaysInsideItsBounds) {
  // No seed is set for this source, so only the bounds are checked and not exact values.
  for (int i = 0; i < 500; ++i) {
    const float f = qv::EffectRandom::Range(-2.0f, 3.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 3.0f);
    const std::int32_t n = qv::EffectRandom::RangeInclusive(4, 6);
    EXPECT_GE(n, 4);
    EXPECT_LE(n, 6);
  }
  EXPECT_EQ(qv::EffectRandom::RangeInclusive(9, 2), 9);
  EXPECT_EQ(qv::EffectRandom::RangeInclusive(kIntMax, kIntMax), kIntMax);
}

}  // namespace
