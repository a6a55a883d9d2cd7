#include "stg/sine_cosine.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace qv {

namespace {

// The library's constants: 2 / pi scaled by 2^24 (the quarter turn lands in
// bits 24 and up of the truncated product), pi / 2, and the polynomials of
// the cosine and the sine on [-pi/4, pi/4].
constexpr double kInvQuarter = 0x1.45f306dc9c883p+23;
constexpr double kQuarter = 0x1.921fb54442d18p0;
constexpr double kC0 = 1.0, kC1 = -0x1.ffffffd0c621cp-2, kC2 = 0x1.55553e1068f19p-5, kC3 = -0x1.6c087e89a359dp-10,
                 kC4 = 0x1.99343027bf8c3p-16;
constexpr double kS1 = -0x1.555545995a603p-3, kS2 = 0x1.1107605230bc4p-7, kS3 = -0x1.994eb3774cf24p-13;

// The top bits of |x| (exponent and three of the fraction) below which the
// library gives x and 1, and from which it leaves the sums (|x| >= 120).
constexpr std::uint32_t kTinyTop = 0x398u, kLargeTop = 0x42fu;

std::uint32_t TopOf(float x) { return (std::bit_cast<std::uint32_t>(x) >> 20) & 0x7ffu; }

SineCosine Library(float x) { return {std::sin(x), std::cos(x)}; }

// The library runs its fused build on this processor.
bool FusedHere() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx2");
}

// False until set at start-up: a call before that takes the library, which
// gives the same bits.
const bool kFused = FusedHere();

// Below pi/4 the library skips the reduction; it would give n = 0 and r = x
// there, so one path serves. Every multiply-add below is the library's
// fused one; the build contracts nothing else.
[[gnu::target("fma"), gnu::always_inline]] inline SineCosine Fused(float y) {
  const std::uint32_t top = TopOf(y);
  if (top < kTinyTop) return {y, 1.0f};
  if (top >= kLargeTop) [[unlikely]]
    return Library(y);
  const double x = y;
  const std::int32_t n = (static_cast<std::int32_t>(x * kInvQuarter) + 0x800000) >> 24;
  const double r = __builtin_fma(-static_cast<double>(n), kQuarter, x);
  const double r2 = r * r;
  const double r3 = r2 * r, r5 = r2 * r3;
  const float s = static_cast<float>(__builtin_fma(r5, __builtin_fma(r2, kS3, kS2), __builtin_fma(r3, kS1, r)));
  const double r4 = r2 * r2, r6 = r2 * r4;
  const float c = static_cast<float>(
      __builtin_fma(r6, __builtin_fma(r2, kC4, kC3), __builtin_fma(r4, kC2, __builtin_fma(r2, kC1, kC0))));
  // Quadrants 0 to 3: the sine is s, c, -s, -c; the cosine c, -s, -c, s.
  // The library negates the polynomial's input or constants instead, which
  // gives the same bits negated. Picked on the bits: the quadrant of a
  // heading is anyone's guess, a branch on it a miss in two.
  const std::uint32_t q = static_cast<std::uint32_t>(n) & 3u;
  const std::uint32_t sb = std::bit_cast<std::uint32_t>(s), cb = std::bit_cast<std::uint32_t>(c);
  const std::uint32_t odd = 0u - (q & 1u);
  const std::uint32_t sinBits = ((sb & ~odd) | (cb & odd)) ^ ((q & 2u) << 30);
  const std::uint32_t cosBits = ((cb & ~odd) | (sb & odd)) ^ (((q + 1u) & 2u) << 30);
  return {std::bit_cast<float>(sinBits), std::bit_cast<float>(cosBits)};
}

}  // namespace

[[gnu::target("fma")]] SineCosine SinCos(float x) {
  if (!kFused) [[unlikely]]
    return Library(x);
  return Fused(x);
}

namespace sine_cosine_detail {

bool Replicated() { return kFused; }

[[gnu::target("fma")]] SineCosine FusedSinCos(float x) { return Fused(x); }

}  // namespace sine_cosine_detail

}  // namespace qv
