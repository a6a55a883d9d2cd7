#include "stg/arc_tangent.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

using qv::ArcTangent;

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
float FromBits(std::uint32_t b) { return std::bit_cast<float>(b); }

// The same bits as the library's, or a NaN where it gives one.
::testing::AssertionResult SameAsLibrary(float y, float x) {
  const float mine = ArcTangent(y, x), lib = std::atan2(y, x);
  if (Bits(mine) == Bits(lib) || (std::isnan(mine) && std::isnan(lib))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "atan2(" << std::hexfloat << y << ", " << x << "): " << mine
                                       << " against the library's " << lib;
}

// Every range of the ratio, walked in small steps from below the lowest
// ratio the sums take to past the highest, on all four quadrants and a few
// scales of x (the ratio is rounded from the quotient, so other scales reach
// other ratios near each). The exhaustive walk below takes too long for the
// suite.
TEST(ArcTangent, GivesTheLibrarysBitsOverEveryRangeOfTheRatio) {
  int failures = 0;
  for (std::uint32_t b = 0x30f00000u; b < 0x4c100000u && failures < 5; b += 4099u) {
    const float r = FromBits(b);
    for (const float x : {1.0f, -1.0f, 3.7f, -0.0625f, 1.0e-20f})
      for (const float y : {r * x, -r * x})
        if (!SameAsLibrary(y, x)) {
          ADD_FAILURE() << SameAsLibrary(y, x).message();
          ++failures;
        }
  }
}

// Inside the ratios it computes, both functions depend on the ratio and the
// signs of x and y alone (x == 1 takes the library's atan of y, the same
// sums), so every ratio from below the lowest to past the highest, on each
// quadrant and with x == 1, covers every input. Minutes in this build: run it
// with --gtest_also_run_disabled_tests after a change to the replica.
TEST(ArcTangent, DISABLED_GivesTheLibrarysBitsForEveryRatio) {
  int failures = 0;
  for (std::uint32_t b = 0x30000000u; b < 0x4d000000u && failures < 5; ++b) {
    const float r = FromBits(b);
    struct Case {
      float y, x;
    };
    for (const Case c :
         {Case{2.0f * r, 2.0f}, {-2.0f * r, 2.0f}, {2.0f * r, -2.0f}, {-2.0f * r, -2.0f}, {r, 1.0f}, {-r, 1.0f}})
      if (const float mine = ArcTangent(c.y, c.x), lib = std::atan2(c.y, c.x); Bits(mine) != Bits(lib)) {
        ADD_FAILURE() << SameAsLibrary(c.y, c.x).message();
        ++failures;
      }
  }
}

// Both sides of every bound where the library's sums change: the five
// ranges of the ratio, and the ratios below and beyond which it is left to
// the library.
TEST(ArcTangent, GivesTheLibrarysBitsOnBothSidesOfEveryBound) {
  for (const std::uint32_t bound : {0x31000000u, 0x3ee00000u, 0x3f300000u, 0x3f980000u, 0x401c0000u, 0x4c000000u})
    for (std::uint32_t b = bound - 3; b <= bound + 3; ++b)
      for (const float x : {1.0f, -1.0f})
        for (const float s : {1.0f, -1.0f}) EXPECT_TRUE(SameAsLibrary(s * FromBits(b), x));
}

TEST(ArcTangent, LeavesZerosInfinitiesNaNsAndExtremeRatiosToTheLibrary) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kTiny = std::numeric_limits<float>::denorm_min();
  constexpr float kMax = std::numeric_limits<float>::max();
  struct Case {
    float y, x;
  };
  for (const Case c : {Case{0.0f, 1.0f}, {-0.0f, 1.0f},   {0.0f, -1.0f},     {-0.0f, -1.0f}, {0.0f, 0.0f},
                       {-0.0f, -0.0f},   {1.0f, 0.0f},    {-1.0f, -0.0f},    {kInf, 1.0f},   {1.0f, kInf},
                       {1.0f, -kInf},    {-kInf, -kInf},  {kInf, -kInf},     {kNaN, 1.0f},   {1.0f, kNaN},
                       {kTiny, 1.0f},    {1.0f, kTiny},   {kTiny, -kTiny},   {kMax, kTiny},  {kTiny, kMax},
                       {kMax, -kMax},    {1.0f, 1.0e30f}, {-1.0e30f, -1.0f}, {3.0f, 1.0f},   {-3.0f, 1.0f}})
    EXPECT_TRUE(SameAsLibrary(c.y, c.x));
}

// The velocities a bullet turns into directions: any finite pair, and pairs
// of the sizes a step moves by.
TEST(ArcTangent, GivesTheLibrarysBitsForSeededPairs) {
  std::mt19937 g(20261231u);
  std::uniform_real_distribution<float> step(-8.0f, 8.0f);
  int failures = 0;
  for (int i = 0; i < 200000 && failures < 5; ++i) {
    float y = step(g), x = step(g);
    if (i % 2) {
      y = FromBits(g());
      x = FromBits(g());
    }
    if (!SameAsLibrary(y, x)) {
      ADD_FAILURE() << SameAsLibrary(y, x).message();
      ++failures;
    }
  }
}

}  // namespace
