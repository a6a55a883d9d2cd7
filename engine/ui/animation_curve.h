#pragma once
// Keyframed float curve with cubic Hermite segments, as authored for fades,
// moves and tweens. Evaluation clamps to the first and last key outside them.

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <vector>

namespace eng {

struct Keyframe {
  float time = 0;
  float value = 0;
  // Slopes (value per time unit) entering and leaving the key. An infinite
  // slope on either side of a segment makes it hold its left value (a step).
  float inTangent = 0;
  float outTangent = 0;

  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v) : time(t), value(v) {}
  constexpr Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
  constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  static constexpr float kStepTangent = std::numeric_limits<float>::infinity();

  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends: a smooth S from (t0, v0) to (t1, v1).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The same value over [t0, t1].
  static AnimationCurve Constant(float t0, float t1, float value);

  // An empty curve gives 0, a single key its value everywhere.
  float Evaluate(float time) const;

  // Keeps the keys sorted by time. A key at a time already taken is refused
  // (returns -1); otherwise returns the new key's index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  // Replaces key `index`, re-sorting when its time moved; returns its new
  // index, or -1 for a bad index or a time another key already holds.
  int MoveKey(int index, const Keyframe& key);
  void RemoveKey(int index);
  void Clear() { keys_.clear(); }

  const std::vector<Keyframe>& Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }
  bool Empty() const { return keys_.empty(); }
  const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace eng
