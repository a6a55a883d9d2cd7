#pragma once
// The single-precision arc tangent of y / x, as the C library's atan2f gives
// it, bit for bit, without a call for the common case. An accelerating
// bullet turns its velocity into a direction every step, and replays and
// golden hashes hold those bits, so another atan2 (fewer terms, other
// rounding) is not an option; this one does the library's own sums, in its
// order, on the same constants:
//   z = atan(|y / x|), over one of five ranges of |y / x|: the ratio itself,
//       (2r - 1) / (2 + r), (r - 1) / (r + 1), (r - 1.5) / (1 + 1.5r) or
//       -1 / r, then an odd polynomial and the range's arc tangent, high and
//       low parts;
//   x < 0 takes pi - (z - pi_lo); the result takes the sign of y.
// Each range's reduction is one form, (a r - b) / (c + d r), with constants
// that leave every sum the library makes exact where it makes none, so the
// ranges need no branch. A ratio outside the ranges where the library takes
// this path (a zero, an infinity, a NaN, |y / x| below 2^-29 or from 2^25)
// goes to the library itself. The sums are those of glibc's single-precision
// atan2f (one build for every processor); tests/stg/arc_tangent_test.cpp holds
// it to the library over a sweep of every range, and a library with other
// sums fails it.

#include <bit>
#include <cmath>
#include <cstdint>

namespace qv {

namespace arc_tangent_detail {

constexpr float F(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// Per range, in order: the ratio itself, then the four reductions.
inline constexpr float kA[5] = {1.0f, 2.0f, 1.0f, 1.0f, 0.0f};
inline constexpr float kB[5] = {0.0f, 1.0f, 1.0f, 1.5f, 1.0f};
inline constexpr float kC[5] = {1.0f, 2.0f, 1.0f, 1.0f, 0.0f};
inline constexpr float kD[5] = {0.0f, 1.0f, 1.0f, 1.5f, 1.0f};
// atan(0.5), atan(1), atan(1.5), atan(inf): high and low parts.
inline constexpr float kHi[5] = {0.0f, F(0x3eed6338u), F(0x3f490fdau), F(0x3f7b985eu), F(0x3fc90fdau)};
inline constexpr float kLo[5] = {0.0f, F(0x31ac3769u), F(0x33222168u), F(0x33140fb4u), F(0x33a22168u)};
// The polynomial's even and odd terms.
inline constexpr float kEven[6] = {F(0x3eaaaaabu), F(0x3e124925u), F(0x3dba2e6eu),
                                   F(0x3d886b35u), F(0x3d4bda59u), F(0x3c8569d7u)};
inline constexpr float kOdd[5] = {F(0xbe4ccccdu), F(0xbde38e38u), F(0xbd9d8795u), F(0xbd6ef16bu), F(0xbd15a221u)};
inline constexpr float kPi = F(0x40490fdbu);
inline constexpr float kMinusPiLo = F(0x33bbbd2eu);
// The ratios the sums below take: from 2^-29 up to, not including, 2^25.
inline constexpr std::uint32_t kLowest = 0x31000000u, kBeyond = 0x4c000000u;

}  // namespace arc_tangent_detail

// atan2f(y, x).
inline float ArcTangent(float y, float x) {
  using namespace arc_tangent_detail;
  const float r = std::fabs(y / x);
  const std::uint32_t rb = std::bit_cast<std::uint32_t>(r);
  if (rb - kLowest >= kBeyond - kLowest) [[unlikely]]
    return std::atan2(y, x);
  const int k = int(rb >= 0x3ee00000u) + int(rb >= 0x3f300000u) + int(rb >= 0x3f980000u) + int(rb >= 0x401c0000u);
  const float t = (kA[k] * r - kB[k]) / (kC[k] + kD[k] * r);
  const float z = t * t, w = z * z;
  const float s1 = z * (kEven[0] + w * (kEven[1] + w * (kEven[2] + w * (kEven[3] + w * (kEven[4] + w * kEven[5])))));
  const float s2 = w * (kOdd[0] + w * (kOdd[1] + w * (kOdd[2] + w * (kOdd[3] + w * kOdd[4]))));
  const float a = kHi[k] - ((t * (s1 + s2) - kLo[k]) - t);
  return std::copysign(std::signbit(x) ? kPi - (a + kMinusPiLo) : a, y);
}

}  // namespace qv
