#pragma once
// Tween shortcuts for a Transform. Each tween is set to the transform as its
// target (TweenManager::Kill(transform) stops them) and dies with it: once
// the transform is destroyed the tween stops without touching it.

#include "engine/transform.h"
#include "engine/tween/tween.h"

namespace eng {

Tween DoMove(Transform* t, Vec3 end, float duration, bool snapping = false);
Tween DoMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween DoMoveY(Transform* t, float end, float duration, bool snapping = false);
Tween DoLocalMove(Transform* t, Vec3 end, float duration, bool snapping = false);
Tween DoLocalMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween DoLocalMoveY(Transform* t, float end, float duration, bool snapping = false);
Tween DoScale(Transform* t, Vec3 end, float duration);
Tween DoScale(Transform* t, float end, float duration);  // all three axes

// Shakes around the place (or scale) the transform has when the shake
// starts, and puts it back there at the end.
Tween DoShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool snapping = false, bool fadeOut = true);
Tween DoShakeLocalPosition(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                           bool snapping = false, bool fadeOut = true);
Tween DoShakeScale(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);

}  // namespace eng
