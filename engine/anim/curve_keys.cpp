/*
 * Checks a raw key list, then turns it into a curve in two passes, because a key's outgoing slope
 * needs the key after it. The output curve is assigned only once everything has passed, so a
 * failure leaves it as it was.
 */
#include "engine/anim/curve_keys.h"

#include <cmath>

namespace eng {

// Keys with slopes left out get the straight line to their neighbours, so an
// unadorned key list plays as line segments.
bool BuildCurveFromKeys(const std::vector<std::vector<float>>& keyData, bool step, AnimationCurve& out,
                        std::string& problem) {
  std::vector<Keyframe> keys;
  std::vector<bool> slopesGiven;
  for (std::size_t i = 0; i < keyData.size(); ++i) {
    const auto& k = keyData[i];
    if (k.size() != 2 && k.size() != 4) {
      problem = "keys[" + std::to_string(i) + "]: expected [time, value] or [time, value, in, out]";
      return false;
    }
    for (float v : k)
      if (!std::isfinite(v)) {
        problem = "keys[" + std::to_string(i) + "]: not a finite number";
        return false;
      }
    // Equal times are refused too, which keeps the divisor in slope() above zero.
    if (!keys.empty() && !(k[0] > keys.back().time)) {
      problem = "keys[" + std::to_string(i) + "]: times must increase";
      return false;
    }
    Keyframe key(k[0], k[1]);
    if (k.size() == 4) {
      key.inTangent = k[2];
      key.outTangent = k[3];
    }
    keys.push_back(key);
    slopesGiven.push_back(k.size() == 4);
  }
  if (keys.empty()) {
    problem = "keys: a curve needs at least one key";
    return false;
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Step mode overrides slopes given in the data.
    if (step) {
      keys[i].inTangent = keys[i].outTangent = AnimationCurve::kStepTangent;
      continue;
    }
    if (slopesGiven[i]) continue;
    auto slope = [&](std::size_t a, std::size_t b) {
      return (keys[b].value - keys[a].value) / (keys[b].time - keys[a].time);
    };
    // For (0, 0), (0.5, 1), (1.5, 0) the middle key gets 2 in and -1 out. End keys reuse their
    // only segment, and a lone key is flat.
    keys[i].inTangent = i > 0 ? slope(i - 1, i) : (keys.size() > 1 ? slope(0, 1) : 0.0f);
    keys[i].outTangent = i + 1 < keys.size() ? slope(i, i + 1) : keys[i].inTangent;
  }
  out = AnimationCurve(std::move(keys));
  return true;
}

}  // namespace eng
