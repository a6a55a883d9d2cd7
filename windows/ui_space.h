#pragma once
// Conversions between world points, the screen and the window framework's
// UI: its root canvas and UI camera, read from its manager when it exists.
// Nothing in the game calls them yet.

#include "engine/math_types.h"

namespace eng {
class Camera;
}

namespace qv {

class UISpace {
 public:
  // The manager's canvas size, else the screen size in pixels.
  static eng::Vec2 GetUIScreenSize();
  // The current camera of the manager's UI camera; null without either.
  static eng::Camera* GetUICamera();
  // (0, 0, 0) without a UI camera.
  static eng::Vec3 WorldToUIScreenPoint(eng::Vec3 point);
  // The point in the root canvas's local space; unchanged without one.
  static eng::Vec3 WorldToUIRootLocal(eng::Vec3 point);
  // The world point on the root canvas's plane under a screen point, seen by
  // the UI camera; (0, 0, 0) without either, or when the point misses.
  static eng::Vec3 ScreenToUIWorldPoint(eng::Vec2 screen);
  // The point seen by a camera (the main one when null), then onto the
  // canvas plane; (0, 0, 0) without a camera.
  static eng::Vec3 WorldToUIWorldPoint(const eng::Camera* camera, eng::Vec3 point);
  // A world length as a length in the root canvas's local space; unchanged
  // without a camera or root canvas.
  static float WorldLengthToUILength(float length, const eng::Camera* camera);
  // A length in the root canvas's local space as a world length; unchanged
  // without a root canvas.
  static float UILengthToWorldLength(float length);
  // The x and y difference, in the root canvas's local space, between the UI
  // points of the offset and of the origin.
  static eng::Vec2 WorldOffsetToUIOffset(const eng::Camera* camera, eng::Vec3 offset);
};

}  // namespace qv
