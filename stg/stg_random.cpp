/*
 * Supplies random numbers from two separate sources. StgRandom draws from one process-wide
 * SubtractiveRandom, whose sequence is fixed by its seed, so the same seed and the same calls in
 * the same order give the same results. EffectRandom draws from its own std::mt19937, so its calls
 * never advance the first sequence.
 */
#include "stg/stg_random.h"

#include <limits>
#include <random>

#include "engine/log.h"
#include "stg/stg_math.h"

namespace qv {

namespace {

// The reference generator works on signed 32-bit words that wrap on overflow
// (a seed above the seed constant makes S[55] negative, and the mixing passes
// then leave the 32-bit range). Wrapping is done through unsigned arithmetic.
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t UnpredictableSeed() {
  std::random_device rd;
  return static_cast<std::int32_t>(rd());
}

struct StgRandomState {
  // Must stay declared before generator: members are built in declaration order, and generator
  // reads seed.
  std::int32_t seed;
  SubtractiveRandom generator;
  StgRandomState() : seed(UnpredictableSeed()), generator(seed) {}
};

StgRandomState& State() {
  static StgRandomState state;
  return state;
}

std::mt19937& EffectEngine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

}  // namespace

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
  // Seeds 5 and -5 give the same sequence. The lowest 32-bit value has no positive counterpart, so
  // it is replaced by kModulus.
  const std::int32_t t = seed == std::numeric_limits<std::int32_t>::min() ? kModulus : seed < 0 ? -seed : seed;
  std::int32_t mj = kSeedConstant - t;
  s_[55] = mj;
  std::int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so i = 1..54 reaches each slot from 1 to 54 once, starting 21,
    // 42, 8. Slot 0 stays out of use.
    const int ii = (21 * i) % 55;
    s_[ii] = mk;
    mk = WrapSub(mj, mk);
    if (mk < 0) mk += kModulus;
    mj = s_[ii];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      // The pass reads slots it has already changed (i = 25 reads slot 1), so the loop order is
      // part of the sequence.
      s_[i] = WrapSub(s_[i], s_[1 + (i + 30) % 55]);
      if (s_[i] < 0) s_[i] += kModulus;
    }
  }
  next_ = 0;
  nextp_ = 21;
}

std::int32_t SubtractiveRandom::Sample() {
  if (++next_ >= 56) next_ = 1;
  if (++nextp_ >= 56) nextp_ = 1;
  std::int32_t r = WrapSub(s_[next_], s_[nextp_]);
  // A result equal to kModulus would take NextDouble to its excluded upper end, 1.
  if (r == kModulus) --r;
  if (r < 0) r += kModulus;
  s_[next_] = r;
  return r;
}

double SubtractiveRandom::NextDouble() { return Sample() * (1.0 / kModulus); }

std::int32_t SubtractiveRandom::NextBounded(std::int32_t minInclusive, std::int64_t maxExclusive) {
  const std::int64_t width = maxExclusive - minInclusive;
  if (width <= kModulus) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(NextDouble() * static_cast<double>(width)) +
                                     minInclusive);
  }
  std::int32_t r1 = Sample();
  const std::int32_t r2 = Sample();
  // The second draw only picks the sign. Adding kModulus - 1 and dividing then maps the signed
  // value onto 0 up to but not including 1. Wide ranges therefore cost two draws, others one.
  if (r2 % 2 == 0) r1 = -r1;
  double d = r1;
  d += kModulus - 1;
  d /= 2.0 * static_cast<double>(kModulus) - 1.0;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(d * static_cast<double>(width)) + minInclusive);
}

// Returns a copy, so drawing from it leaves the shared generator where it was.
SubtractiveRandom StgRandom::Snapshot() { return State().generator; }

void StgRandom::SetSeed(std::int32_t seed) {
  auto& st = State();
  st.seed = seed;
  st.generator = SubtractiveRandom(seed);
}

std::int32_t StgRandom::GetSeed() { return State().seed; }

float StgRandom::Range(float lo, float hi) {
  const float r = static_cast<float>(State().generator.NextDouble());
  return (hi - lo) * r + lo;
}

std::int32_t StgRandom::RangeInclusive(std::int32_t lo, std::int32_t hi) {
  // Widened first, since hi + 1 overflows when hi is the 32-bit maximum. With lo = 5, hi = 4
  // passes the test and still uses a draw to return 5; hi = 3 logs and draws nothing.
  const std::int64_t maxExclusive = static_cast<std::int64_t>(hi) + 1;
  if (maxExclusive < lo) {
    eng::Log::Error("StgRandom: RangeInclusive(): max {0} is below min {1}, returning min", hi, lo);
    return lo;
  }
  return State().generator.NextBounded(lo, maxExclusive);
}

std::int32_t StgRandom::RangeInclusiveFromFloats(float lo, float hi) {
  return RangeInclusive(StgMath::TruncToInt(lo), StgMath::TruncToInt(hi));
}

float EffectRandom::Range(float lo, float hi) {
  // 24 random bits over 2^24 - 1 steps so both ends can come out.
  const std::uint32_t bits = EffectEngine()() >> 8;
  const float u = static_cast<float>(bits) / 16777215.0f;
  return lo + (hi - lo) * u;
}

std::int32_t EffectRandom::RangeInclusive(std::int32_t lo, std::int32_t hi) {
  // uniform_int_distribution requires lo <= hi, so an inverted range returns before it is built.
  if (hi < lo) return lo;
  std::uniform_int_distribution<std::int32_t> dist(lo, hi);
  return dist(EffectEngine());
}

std::int32_t EffectRandom::RangeInclusiveFromFloats(float lo, float hi) {
  return RangeInclusive(StgMath::TruncToInt(lo), StgMath::TruncToInt(hi));
}

}  // namespace qv
