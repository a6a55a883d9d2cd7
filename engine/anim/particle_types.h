#pragma once
// Value types of particle system settings, each readable from JSON:
//   ParticleRange  5  or  [2, 8]           (a constant, or uniform between two values)
//   ParticleColor  {"r":1,"g":0,"b":0,"a":1}  or  [{...}, {...}]  (a colour, or a random mix of two per particle)
//   Gradient       [{"time": 0, "color": {...}}, {"time": 1, "color": {...}}]
//   LifetimeCurve  [[0, 1], [1, 0]]        (keys as in animation controllers, over 0..1 of a particle's life)

#include <random>
#include <vector>

#include "engine/anim/curve_keys.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/ui/animation_curve.h"

namespace eng {

// The generator of cosmetic randomness (never the gameplay one).
using ParticleRandom = std::mt19937;

// Uniform in [0, 1).
float ParticleRandom01(ParticleRandom& rng);

struct ParticleRange {
  float min = 0.0f;
  float max = 0.0f;

  ParticleRange() = default;
  ParticleRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads as a number
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}

  bool IsConstant() const { return min == max; }
  // A constant draws nothing, so fixed values do not shift the random stream.
  float Pick(ParticleRandom& rng) const;
  bool operator==(const ParticleRange&) const = default;
};

struct ParticleColor {
  Color a = Color::White();
  Color b = Color::White();
  bool random = false;  // a random mix of a and b per particle; otherwise a

  ParticleColor() = default;
  ParticleColor(const Color& c) : a(c), b(c) {}  // NOLINT
  ParticleColor(const Color& x, const Color& y) : a(x), b(y), random(true) {}

  Color Pick(ParticleRandom& rng) const;
  bool operator==(const ParticleColor&) const = default;
};

struct GradientKey {
  float time = 0.0f;
  Color color = Color::White();
  static void Describe(FieldList<GradientKey>& f) {
    f.Add("time", &GradientKey::time).Add("color", &GradientKey::color);
  }
  bool operator==(const GradientKey&) const = default;
};

// Colours blended linearly between keys; before the first and after the
// last key their colours hold. Without keys: white.
struct Gradient {
  std::vector<GradientKey> keys;  // by time

  Gradient() = default;
  Gradient(std::vector<GradientKey> k);  // NOLINT; sorts
  Color Evaluate(float time) const;
  bool Empty() const { return keys.empty(); }
  bool operator==(const Gradient&) const = default;
};

// A curve over a particle's life (0 born, 1 dead); empty means 1 throughout.
struct LifetimeCurve {
  AnimationCurve curve;

  LifetimeCurve() = default;
  LifetimeCurve(AnimationCurve c) : curve(std::move(c)) {}  // NOLINT
  float Evaluate(float t) const { return curve.Empty() ? 1.0f : curve.Evaluate(t); }
  bool Empty() const { return curve.Empty(); }
  bool operator==(const LifetimeCurve&) const = default;
};

template <>
struct FieldCodec<ParticleRange> {
  static void Read(const Json& j, ParticleRange& out, FieldReader& r);
  static Json Write(const ParticleRange& v);
};
template <>
struct FieldCodec<ParticleColor> {
  static void Read(const Json& j, ParticleColor& out, FieldReader& r);
  static Json Write(const ParticleColor& v);
};
template <>
struct FieldCodec<Gradient> {
  static void Read(const Json& j, Gradient& out, FieldReader& r);
  static Json Write(const Gradient& v);
};
template <>
struct FieldCodec<LifetimeCurve> {
  static void Read(const Json& j, LifetimeCurve& out, FieldReader& r);
  static Json Write(const LifetimeCurve& v);
};

}  // namespace eng
