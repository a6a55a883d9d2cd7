#include "stg/sine_cosine.h"

#include <gtest/gtest.h>
#include <math.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "stg/stg_math.h"

namespace {

using qv::SinCos;
using qv::SineCosine;
namespace detail = qv::sine_cosine_detail;

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
float FromBits(std::uint32_t b) { return std::bit_cast<float>(b); }

// Through pointers, so that no build folds them or merges them into one call:
// each is the library's own entry.
float (*volatile librarySin)(float) = ::sinf;
float (*volatile libraryCos)(float) = ::cosf;
void (*volatile librarySinCos)(float, float*, float*) = ::sincosf;

bool Same(float a, float b) { return Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b)); }

// The same bits as sinf and cosf, and as sincosf (which the optimised build
// calls for a sine and a cosine of one angle), or a NaN where they give one.
::testing::AssertionResult SameAsLibrary(SineCosine (*f)(float), float x) {
  const SineCosine mine = f(x);
  const float s = librarySin(x), c = libraryCos(x);
  float s2 = 0.0f, c2 = 0.0f;
  librarySinCos(x, &s2, &c2);
  if (Same(mine.sin, s) && Same(mine.cos, c) && Same(mine.sin, s2) && Same(mine.cos, c2))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "sincos(" << std::hexfloat << x << "): " << mine.sin << ", " << mine.cos
                                       << " against the library's " << s << ", " << c << " (sincosf " << s2 << ", "
                                       << c2 << ")";
}

// Where the replica runs, it must be the one SinCos takes; elsewhere its
// sums are not the library's and it is not tested.
class FusedSinCos : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!detail::Replicated()) GTEST_SKIP() << "the library does not run its fused sums on this processor";
  }
  static ::testing::AssertionResult Check(float x) { return SameAsLibrary(&detail::FusedSinCos, x); }
};

// The sums depend on |x| and its sign alone, so every float up to past the
// largest the sums take (120), both signs, covers every input they compute;
// the tiny ones are included. Minutes in the test build: run it with
// --gtest_also_run_disabled_tests after a change to the replica.
TEST_F(FusedSinCos, DISABLED_GivesTheLibrarysBitsForEveryFloat) {
  int failures = 0;
  for (std::uint32_t b = 0; b < 0x43000000u && failures < 5; ++b)
    for (const float x : {FromBits(b), -FromBits(b)})
      if (!Check(x)) {
        ADD_FAILURE() << Check(x).message();
        ++failures;
      }
}

// Every exponent the sums take, in small steps from the tiny angles the
// library gives back as they are to past the bound from which it reduces
// by other sums.
TEST_F(FusedSinCos, GivesTheLibrarysBitsOverEveryRange) {
  int failures = 0;
  for (std::uint32_t b = 0x39000000u; b < 0x43100000u && failures < 5; b += 1021u)
    for (const float x : {FromBits(b), -FromBits(b)})
      if (!Check(x)) {
        ADD_FAILURE() << Check(x).message();
        ++failures;
      }
}

// Both sides of the bounds where the library changes its sums (tiny angles,
// the reduction from pi/4, the other reduction from 120), and of the
// multiples of pi/4: the odd ones where the quarter turn changes, the even
// ones where the reduction cancels most (a reduction rounded twice shows
// there).
TEST_F(FusedSinCos, GivesTheLibrarysBitsOnBothSidesOfEveryBound) {
  std::vector<float> bounds;
  for (const std::uint32_t b : {0x39800000u, 0x3f400000u, 0x42f00000u}) bounds.push_back(FromBits(b));
  for (int k = 1; k < 153; ++k) bounds.push_back(static_cast<float>(k * 0.78539816339744830962));
  for (const float bound : bounds)
    for (std::uint32_t b = Bits(bound) - 40; b <= Bits(bound) + 40; ++b)
      for (const float s : {1.0f, -1.0f}) EXPECT_TRUE(Check(s * FromBits(b)));
}

TEST(SinCos, TakesTheLibraryForZerosInfinitiesNaNsAndLargeAngles) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kMax = std::numeric_limits<float>::max();
  for (const float x :
       {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), -1.0e-30f, kInf, -kInf,
        std::numeric_limits<float>::quiet_NaN(), 120.0f, -120.0f, 119.99999f, 1.0e6f, -3.0e8f, kMax, -kMax, 62.831852f})
    EXPECT_TRUE(SameAsLibrary(&SinCos, x));
}

// The angles a step turns into headings: any float, and the angles of a
// bullet's heading in radians, turned a few times round.
TEST(SinCos, GivesTheLibrarysBitsForSeededAngles) {
  std::mt19937 g(20270101u);
  std::uniform_real_distribution<float> heading(-130.0f, 130.0f);
  int failures = 0;
  for (int i = 0; i < 300000 && failures < 5; ++i) {
    const float x = i % 3 ? heading(g) : FromBits(g());
    if (!SameAsLibrary(&SinCos, x)) {
      ADD_FAILURE() << SameAsLibrary(&SinCos, x).message();
      ++failures;
    }
  }
}

// The direction of a heading in degrees, which replays and goldens hold:
// the library's cosine and negated sine of the angle in radians, for whole
// degrees, the halves the barrages use and seeded headings.
TEST(SinCos, DirectionsOfDegreesAreTheLibrarys) {
  std::mt19937 g(35u);
  std::uniform_real_distribution<float> degrees(-7200.0f, 7200.0f);
  int failures = 0;
  for (int i = -7200; i <= 7200 + 200000 && failures < 5; ++i) {
    const float a = i <= 7200 ? 0.5f * static_cast<float>(i) : degrees(g);
    const float r = a * qv::StgMath::kDegToRad;
    const eng::Vec2 d = qv::StgMath::AngleToDirection(a);
    if (Bits(d.x) != Bits(libraryCos(r)) || Bits(d.y) != Bits(-librarySin(r))) {
      ADD_FAILURE() << std::hexfloat << "direction of " << a << ": " << d.x << ", " << d.y;
      ++failures;
    }
  }
}

}  // namespace
