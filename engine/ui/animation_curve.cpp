/*
 * Keeps a list of keyframes in time order and reads values between them by cubic Hermite
 * interpolation. The constructors sort the list once and later edits insert at the sorted place,
 * which Evaluate relies on for its binary search.
 */
#include "engine/ui/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Authored data may list keys out of order; stable so equal times keep theirs.
  std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Without this the slope below would divide by zero; the single key keeps v0, and v1 is dropped.
  if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve{Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{Keyframe(t0, v0)};
  return AnimationCurve{Keyframe(t0, v0, 0, 0), Keyframe(t1, v1, 0, 0)};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  if (t0 == t1) return AnimationCurve{Keyframe(t0, value)};
  return AnimationCurve{Keyframe(t0, value), Keyframe(t1, value)};
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  // NaN fails both range comparisons and would make the search below return end(), so it is caught
  // here and reads the first value.
  if (std::isnan(time) || time <= first.time) return first.value;
  if (time >= last.time) return last.value;

  // First key strictly after `time`; the segment starts one before it. Keys
  // sharing a time form a zero-length segment that is never chosen here.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);

  // Checked before the polynomial, where an infinite slope times a zero weight would give NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  // The weights expect slopes per unit of s, hence the factor dt. With flat keys (0, 0) and (2,
  // 10), time 0.5 gives s = 0.25, h01 = 0.15625 and a result of 1.5625.
  float dt = k1.time - k0.time;
  float s = (time - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
  if (at != keys_.end() && at->time == key.time) return -1;
  at = keys_.insert(at, key);
  return static_cast<int>(at - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= Length()) return -1;
  // Looking for a clash before erasing leaves the curve untouched when the move is refused.
  for (int i = 0; i < Length(); ++i)
    if (i != index && keys_[static_cast<size_t>(i)].time == key.time) return -1;
  keys_.erase(keys_.begin() + index);
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return;
  keys_.erase(keys_.begin() + index);
}

}  // namespace eng
