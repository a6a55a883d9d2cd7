#pragma once
// Gameplay randomness goes only through StgRandom, re-seeded at every stage
// start; the seed is stored per stage in replays, so a replay reproduces a
// stage only when every draw happens in the same order on the exact sequence
// below. Visual-only randomness uses EffectRandom, which is never replayed.

#include <array>
#include <cstdint>

namespace qv {

// Knuth's subtractive generator (modulus 2^31 - 1, seed constant 161803398).
// Arithmetic on the state words wraps at 32 bits like the reference.
class SubtractiveRandom {
 public:
  static constexpr std::int32_t kModulus = 2147483647;
  static constexpr std::int32_t kSeedConstant = 161803398;

  explicit SubtractiveRandom(std::int32_t seed);

  // Next raw sample in [0, 2^31 - 1).
  std::int32_t Sample();
  // Next sample scaled into [0, 1).
  double NextDouble();
  // Integer in [minInclusive, maxExclusive); requires minInclusive <= maxExclusive.
  std::int32_t NextBounded(std::int32_t minInclusive, std::int64_t maxExclusive);

 private:
  std::array<std::int32_t, 56> s_{};
  int next_ = 0;
  int nextp_ = 21;
};

class StgRandom {
 public:
  // Replaces the generator by a new one seeded with seed.
  static void SetSeed(std::int32_t seed);
  static std::int32_t GetSeed();

  // (hi - lo) * r + lo in single precision, r the next double as a float.
  static float Range(float lo, float hi);
  // Inclusive integer draw. hi below lo - 1 is invalid data: logged, and lo
  // is returned without drawing.
  static std::int32_t RangeInclusive(std::int32_t lo, std::int32_t hi);
  static std::int32_t NextIntInclusive(std::int32_t lo, std::int32_t hi) { return RangeInclusive(lo, hi); }
  // Both bounds truncated toward zero (saturating), then RangeInclusive.
  static std::int32_t RangeInclusiveFromFloats(float lo, float hi);
  // A copy of the generator as it stands, to look at coming values without
  // drawing them (determinism checks).
  static SubtractiveRandom Snapshot();
};

// Unseeded cosmetic randomness (hit jitter, beam flicker, shake).
class EffectRandom {
 public:
  // Uniform in [lo, hi], both ends included.
  static float Range(float lo, float hi);
  // Integer in [lo, hi]; hi below lo gives lo.
  static std::int32_t RangeInclusive(std::int32_t lo, std::int32_t hi);
  static std::int32_t NextIntInclusive(std::int32_t lo, std::int32_t hi) { return RangeInclusive(lo, hi); }
  static std::int32_t RangeInclusiveFromFloats(float lo, float hi);
};

}  // namespace qv
