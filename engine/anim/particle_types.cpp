/*
 * Draws random values for particle settings, blends gradient colours and converts the setting
 * types to and from JSON. Picks advance the generator the caller passes in, so the order of calls
 * decides which values come out. Gradient lookup relies on keys sorted by time, which the
 * constructor ensures and the JSON reader gets by building through it.
 */
#include "engine/anim/particle_types.h"

#include <algorithm>

namespace eng {

float ParticleRandom01(ParticleRandom& rng) {
  // 24 bits: every value is exact in a float and below 1.
  return static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f);
}

float ParticleRange::Pick(ParticleRandom& rng) const {
  if (IsConstant()) return min;
  const float u = ParticleRandom01(rng);
  // With min 2, max 8 and a draw of 0.25 this gives 3.5. Bounds given in reverse also work, as the
  // difference just turns negative.
  return min + (max - min) * u;
}

Color ParticleColor::Pick(ParticleRandom& rng) const {
  if (!random) return a;
  const float u = ParticleRandom01(rng);
  return Color::Lerp(a, b, u);
}

Gradient::Gradient(std::vector<GradientKey> k) : keys(std::move(k)) {
  // The sort is stable, so keys sharing a time keep their given order. Two keys at 0.5 thus make a
  // hard step: the first ends the blend before it, the second starts the one after.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const GradientKey& x, const GradientKey& y) { return x.time < y.time; });
}

Color Gradient::Evaluate(float time) const {
  if (keys.empty()) return Color::White();
  // Written as a negation so that a NaN time also ends here, with the first colour.
  if (!(time > keys.front().time)) return keys.front().color;
  if (time >= keys.back().time) return keys.back().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (time < keys[i].time) {
      const GradientKey& lo = keys[i - 1];
      const GradientKey& hi = keys[i];
      const float span = hi.time - lo.time;
      // Keys at 0.2 and 0.6 with time 0.3 blend a quarter of the way.
      return span > 0.0f ? Color::Lerp(lo.color, hi.color, (time - lo.time) / span) : hi.color;
    }
  }
  return keys.back().color;
}

void FieldCodec<ParticleRange>::Read(const Json& j, ParticleRange& out, FieldReader& r) {
  if (j.is_number()) {
    out = ParticleRange(j.get<float>());
    return;
  }
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) r.FailType("number or [min, max]", j);
  out = ParticleRange(j[0].get<float>(), j[1].get<float>());
}

Json FieldCodec<ParticleRange>::Write(const ParticleRange& v) {
  if (v.IsConstant()) return Json(v.min);
  return Json::array({v.min, v.max});
}

void FieldCodec<ParticleColor>::Read(const Json& j, ParticleColor& out, FieldReader& r) {
  if (j.is_array()) {
    if (j.size() != 2) r.FailType("colour or [colour, colour]", j);
    Color a, b;
    {
      auto s = r.Index(0);
      FieldCodec<Color>::Read(j[0], a, r);
    }
    {
      auto s = r.Index(1);
      FieldCodec<Color>::Read(j[1], b, r);
    }
    out = ParticleColor(a, b);
    return;
  }
  Color c;
  FieldCodec<Color>::Read(j, c, r);
  out = ParticleColor(c);
}

Json FieldCodec<ParticleColor>::Write(const ParticleColor& v) {
  // The flag decides, not the colours: a pair of equal colours is still written as a pair, so it
  // reads back as random.
  if (!v.random) return FieldCodec<Color>::Write(v.a);
  return Json::array({FieldCodec<Color>::Write(v.a), FieldCodec<Color>::Write(v.b)});
}

void FieldCodec<Gradient>::Read(const Json& j, Gradient& out, FieldReader& r) {
  std::vector<GradientKey> keys;
  FieldCodec<std::vector<GradientKey>>::Read(j, keys, r);
  out = Gradient(std::move(keys));
}

Json FieldCodec<Gradient>::Write(const Gradient& v) { return FieldCodec<std::vector<GradientKey>>::Write(v.keys); }

void FieldCodec<LifetimeCurve>::Read(const Json& j, LifetimeCurve& out, FieldReader& r) {
  std::vector<std::vector<float>> keys;
  FieldCodec<std::vector<std::vector<float>>>::Read(j, keys, r);
  if (keys.empty()) {
    out = LifetimeCurve();
    return;
  }
  AnimationCurve curve;
  std::string problem;
  if (!BuildCurveFromKeys(keys, false, curve, problem)) r.Fail(problem);
  out = LifetimeCurve(std::move(curve));
}

Json FieldCodec<LifetimeCurve>::Write(const LifetimeCurve& v) {
  Json a = Json::array();
  // Tangents are written too, so a curve given as [time, value] pairs comes out with four numbers
  // per key.
  for (const Keyframe& k : v.curve.Keys()) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return a;
}

}  // namespace eng
