/*
 * Builds tweens that read and write a Transform through pairs of member function pointers. The
 * public functions choose the getter and setter, the axis and the end value; VectorTween and
 * ShakeTween wrap them in closures and hand those to Tweens. The closures hold a Ref instead of
 * the raw pointer and look the transform up on each call, and the same Ref becomes the tween's
 * link.
 */
#include "engine/tween/transform_tweens.h"

#include <cmath>

namespace eng {
namespace {

using Getter = Vec3 (Transform::*)() const;
using Setter = void (Transform::*)(const Vec3&);

// axis: -1 for the whole vector, else the one component the tween moves.
Tween VectorTween(Transform* t, Getter get, Setter set, Vec3 end, float duration, int axis, bool snapping) {
  Ref<Transform> ref(t);
  auto getter = [ref, get]() -> Vec3 {
    Transform* x = ref.Get();
    return x ? (x->*get)() : Vec3(0.0f);
  };
  auto setter = [ref, get, set, axis, snapping](Vec3 v) {
    Transform* x = ref.Get();
    if (!x) return;
    // Rounding comes before the axis is picked, so a one-axis tween snaps only that axis: with
    // axis 0, v = (2.6, 0, 0) and the object at (1, 5.5, 0), the result is (3, 5.5, 0).
    if (snapping) v = glm::round(v);
    if (axis >= 0) {
      // Only that axis moves; the others stay wherever the object has them.
      Vec3 now = (x->*get)();
      // Reading the vector afresh on each step lets a DoMoveX and a DoMoveY run on one transform
      // at once without undoing each other.
      now[axis] = v[axis];
      v = now;
    }
    (x->*set)(v);
  };
  Tween tw = Tweens::To<Vec3>(getter, setter, end, duration);
  tw.SetLink(ref);
  return tw;
}

Tween ShakeTween(Transform* t, Getter get, Setter set, float duration, Vec3 strength, int vibrato, float randomness,
                 bool snapping, bool fadeOut) {
  Ref<Transform> ref(t);
  auto getter = [ref, get]() -> Vec3 {
    Transform* x = ref.Get();
    return x ? (x->*get)() : Vec3(0.0f);
  };
  auto setter = [ref, set](Vec3 v) {
    if (Transform* x = ref.Get()) (x->*set)(v);
  };
  // Tweens::Shake does the rounding itself, so the setter above writes what it gets.
  Tween tw = Tweens::Shake(getter, setter, duration, strength, vibrato, randomness, snapping, fadeOut);
  tw.SetLink(ref);
  return tw;
}

}  // namespace

// The end is a world point and each step writes world space, so a parent that moves meanwhile does
// not shift the goal.
Tween DoMove(Transform* t, Vec3 end, float duration, bool snapping) {
  return VectorTween(t, &Transform::GetPosition, &Transform::SetPosition, end, duration, -1, snapping);
}
Tween DoMoveX(Transform* t, float end, float duration, bool snapping) {
  // The zeros for y and z never reach the transform, as the setter copies only component 0.
  return VectorTween(t, &Transform::GetPosition, &Transform::SetPosition, Vec3(end, 0, 0), duration, 0, snapping);
}
Tween DoMoveY(Transform* t, float end, float duration, bool snapping) {
  return VectorTween(t, &Transform::GetPosition, &Transform::SetPosition, Vec3(0, end, 0), duration, 1, snapping);
}
Tween DoLocalMove(Transform* t, Vec3 end, float duration, bool snapping) {
  return VectorTween(t, &Transform::GetLocalPosition, &Transform::SetLocalPosition, end, duration, -1, snapping);
}
Tween DoLocalMoveX(Transform* t, float end, float duration, bool snapping) {
  return VectorTween(t, &Transform::GetLocalPosition, &Transform::SetLocalPosition, Vec3(end, 0, 0), duration, 0,
                     snapping);
}
Tween DoLocalMoveY(Transform* t, float end, float duration, bool snapping) {
  return VectorTween(t, &Transform::GetLocalPosition, &Transform::SetLocalPosition, Vec3(0, end, 0), duration, 1,
                     snapping);
}
Tween DoScale(Transform* t, Vec3 end, float duration) {
  return VectorTween(t, &Transform::GetLocalScale, &Transform::SetLocalScale, end, duration, -1, false);
}
Tween DoScale(Transform* t, float end, float duration) { return DoScale(t, Vec3(end), duration); }

// The resting place is taken in world space when the shake starts and each step is placed around
// it, so a moving parent does not carry the object along; DoShakeLocalPosition lets it follow.
Tween DoShakePosition(Transform* t, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  return ShakeTween(t, &Transform::GetPosition, &Transform::SetPosition, duration, strength, vibrato, randomness,
                    snapping, fadeOut);
}
Tween DoShakeLocalPosition(Transform* t, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                           bool fadeOut) {
  return ShakeTween(t, &Transform::GetLocalPosition, &Transform::SetLocalPosition, duration, strength, vibrato,
                    randomness, snapping, fadeOut);
}
Tween DoShakeScale(Transform* t, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeTween(t, &Transform::GetLocalScale, &Transform::SetLocalScale, duration, strength, vibrato, randomness,
                    false, fadeOut);
}

}  // namespace eng
