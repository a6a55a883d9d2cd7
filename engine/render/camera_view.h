#pragma once
// A camera as plain data plus its projection maths. Axes follow the scene
// convention: x right, y up, and a camera with no rotation looks along +z.
// Screen points are in pixels with the origin at the bottom-left of the
// camera's target (the screen or its render texture), z the distance in
// front of the camera in world units.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/render/texture.h"

namespace eng {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct IntRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const IntRect&) const = default;
};

class CameraView {
 public:
  std::string name = "Camera";
  bool orthographic = true;
  float orthographicSize = 5.0f;  // half the view height in world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Vec3 position{0, 0, -10};
  Quat rotation{1, 0, 0, 0};
  float depth = 0.0f;  // lower draws first
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  std::shared_ptr<RenderTexture> targetTexture;
  Rect viewport{0, 0, 1, 1};        // fraction of the target
  std::uint32_t cullingMask = ~0u;  // bit n draws renderers on object layer n

  // Size of what the camera draws into: its render texture, or the screen.
  Vec2 TargetSize(Vec2 screenSize) const;
  // The viewport in target pixels.
  IntRect PixelRect(Vec2 screenSize) const;
  float Aspect(Vec2 screenSize) const;

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  Mat4 ViewProjection(Vec2 screenSize) const;

  Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen, Vec2 screenSize) const;
  Vec3 WorldToViewportPoint(const Vec3& world, Vec2 screenSize) const;
  Ray ScreenPointToRay(Vec2 screen, Vec2 screenSize) const;

  // Settings as template and scene data describe them.
  static void Describe(FieldList<CameraView>& f);
};

}  // namespace eng
