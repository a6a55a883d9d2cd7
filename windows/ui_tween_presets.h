#pragma once
// Ready-made open, close, slide, fly and punch animations for windows (an
// IWindowAnimation can play them). Each runs as one sequence and calls the
// callback, which may be empty, when the sequence completes. A missing
// target logs one line and gives an empty sequence; the fly presets fade the
// target's image and skip the fade, with a line, when it has none.

#include <array>
#include <functional>

#include "engine/math_types.h"
#include "engine/tween/tween.h"

namespace eng {
class Graphic;
class RectTransform;
class Transform;
}  // namespace eng

namespace qv {

class UITweenPresets {
 public:
  using Callback = std::function<void()>;

  // Real time.
  static eng::Sequence PopIn(eng::Transform* target, eng::Graphic* graphic, float graphicAlpha, Callback callback);
  static eng::Sequence PopInDefault(eng::Transform* target, Callback callback) {
    return PopIn(target, nullptr, 0.6f, std::move(callback));
  }
  static eng::Sequence PopOut(eng::Transform* target, eng::Graphic* graphic, Callback callback);
  static eng::Sequence PopOutDefault(eng::Transform* target, Callback callback) {
    return PopOut(target, nullptr, std::move(callback));
  }
  static eng::Sequence BounceIn(eng::Transform* target, eng::Graphic* graphic, Callback callback);
  static eng::Sequence BounceInDefault(eng::Transform* target, Callback callback) {
    return BounceIn(target, nullptr, std::move(callback));
  }
  static eng::Sequence BounceOut(eng::Transform* target, eng::Graphic* graphic, Callback callback);
  static eng::Sequence BounceOutDefault(eng::Transform* target, Callback callback) {
    return BounceOut(target, nullptr, std::move(callback));
  }

  // Scaled time, by the canvas size of the window manager (made when absent).
  static eng::Sequence SlideInFromRight(eng::Transform* target, Callback callback);
  static eng::Sequence SlideOutToRight(eng::Transform* target, Callback callback);
  static eng::Sequence SlideInFromLeft(eng::Transform* target, Callback callback);
  static eng::Sequence SlideOutToLeft(eng::Transform* target, Callback callback);
  static eng::Sequence SlideInFromBottom(eng::Transform* target, Callback callback);
  static eng::Sequence SlideOutToBottom(eng::Transform* target, Callback callback);

  // Scaled time.
  static eng::Sequence FlyToAnchoredPos(eng::RectTransform* rect, eng::Vec2 end, eng::Ease ease, Callback callback) {
    return FlyToAnchoredPosEx(rect, end, ease, 0.0f, 0.8f, std::move(callback));
  }
  static eng::Sequence FlyToAnchoredPosEx(eng::RectTransform* rect, eng::Vec2 end, eng::Ease ease, float delay,
                                          float duration, Callback callback);
  static eng::Sequence FlyToAnchoredPosAndSize(eng::RectTransform* rect, eng::Vec2 end, eng::Vec2 endSize,
                                               eng::Ease ease, float duration, Callback callback);
  static eng::Sequence FlyAlongArc(eng::Transform* target, eng::Vec3 end, eng::Ease ease, Callback callback);
  static eng::Sequence FlyAlongArcMirrored(eng::Transform* target, eng::Vec3 end, eng::Ease ease, Callback callback);
  static eng::Sequence PunchScale(eng::Transform* target, float factor, Callback callback);

  // The five points of the arc flight from p to end.
  static std::array<eng::Vec3, 5> ArcPoints(eng::Vec3 p, eng::Vec3 end, bool mirrored);
};

}  // namespace qv
