/*
 * Turns a camera's settings into matrices and converts points between world, viewport and screen
 * pixels. PixelRect is the base: Aspect takes its shape, ViewProjection takes the aspect, and the
 * point conversions use both the matrix and the rectangle. Nothing is cached, so a changed setting
 * or screen size shows in the next call.
 */
#include "engine/render/camera_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

Vec2 CameraView::TargetSize(Vec2 screenSize) const {
  if (targetTexture) return {float(targetTexture->Width()), float(targetTexture->Height())};
  return screenSize;
}

IntRect CameraView::PixelRect(Vec2 screenSize) const {
  const Vec2 t = TargetSize(screenSize);
  const float x0 = std::clamp(viewport.x, 0.0f, 1.0f), y0 = std::clamp(viewport.y, 0.0f, 1.0f);
  const float x1 = std::clamp(viewport.XMax(), 0.0f, 1.0f), y1 = std::clamp(viewport.YMax(), 0.0f, 1.0f);
  IntRect r;
  // Both edges are rounded and the width is their difference, so viewports that share an edge
  // leave no gap or overlap: on 101 pixels a left half ends at lround(50.5) = 51 and a right half
  // starts at 51, 50 wide.
  r.x = int(std::lround(x0 * t.x));
  r.y = int(std::lround(y0 * t.y));
  r.width = std::max(0, int(std::lround(x1 * t.x)) - r.x);
  r.height = std::max(0, int(std::lround(y1 * t.y)) - r.y);
  return r;
}

float CameraView::Aspect(Vec2 screenSize) const {
  const IntRect r = PixelRect(screenSize);
  return r.height > 0 ? float(r.width) / float(r.height) : 1.0f;
}

Mat4 CameraView::ViewMatrix() const {
  const Vec3 forward = rotation * Vec3(0, 0, 1);
  const Vec3 up = rotation * Vec3(0, 1, 0);
  return glm::lookAtLH(position, position + forward, up);
}

Mat4 CameraView::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    // A size of 5 at aspect 2 spans -10 to 10 across and -5 to 5 up.
    const float h = orthographicSize, w = orthographicSize * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Mat4 CameraView::ViewProjection(Vec2 screenSize) const { return ProjectionMatrix(Aspect(screenSize)) * ViewMatrix(); }

Vec3 CameraView::WorldToViewportPoint(const Vec3& world, Vec2 screenSize) const {
  const Vec4 clip = ViewProjection(screenSize) * Vec4(world, 1.0f);
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  // Keeps the division finite for a point level with a perspective camera. Behind the camera w
  // stays negative, and the negative z returned is what tells the caller.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 CameraView::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
  const Vec3 vp = WorldToViewportPoint(world, screenSize);
  const IntRect r = PixelRect(screenSize);
  return {float(r.x) + vp.x * float(r.width), float(r.y) + vp.y * float(r.height), vp.z};
}

Ray CameraView::ScreenPointToRay(Vec2 screen, Vec2 screenSize) const {
  const IntRect r = PixelRect(screenSize);
  const float nx = r.width > 0 ? (screen.x - float(r.x)) / float(r.width) * 2.0f - 1.0f : 0.0f;
  const float ny = r.height > 0 ? (screen.y - float(r.y)) / float(r.height) * 2.0f - 1.0f : 0.0f;
  const Mat4 inv = glm::inverse(ViewProjection(screenSize));
  // In this projection's clip space -1 is the near plane and 1 the far plane, so the ray starts on
  // the near plane, not at the camera's position.
  Vec4 a = inv * Vec4(nx, ny, -1.0f, 1.0f);
  Vec4 b = inv * Vec4(nx, ny, 1.0f, 1.0f);
  a /= a.w;
  b /= b.w;
  Ray ray;
  ray.origin = Vec3(a);
  const Vec3 d = Vec3(b) - Vec3(a);
  const float len = glm::length(d);
  ray.direction = len > 0 ? d / len : rotation * Vec3(0, 0, 1);
  return ray;
}

Vec3 CameraView::ScreenToWorldPoint(const Vec3& screen, Vec2 screenSize) const {
  const Ray ray = ScreenPointToRay({screen.x, screen.y}, screenSize);
  // Walk along the ray until the point is screen.z in front of the camera.
  const Vec3 forward = rotation * Vec3(0, 0, 1);
  const float along = glm::dot(ray.direction, forward);
  const float startDepth = glm::dot(ray.origin - position, forward);
  if (std::abs(along) < 1e-12f) return ray.origin;
  // With the ray starting 0.3 in front and screen.z = 10, a centre ray (along = 1) walks 9.7; a
  // slanted one walks further to reach the same depth.
  return ray.GetPoint((screen.z - startDepth) / along);
}

void CameraView::Describe(FieldList<CameraView>& f) {
  f.Add("orthographic", &CameraView::orthographic)
      .Add("orthographicSize", &CameraView::orthographicSize)
      .Add("fieldOfView", &CameraView::fieldOfView)
      .Add("nearClip", &CameraView::nearClip)
      .Add("farClip", &CameraView::farClip)
      .Add("depth", &CameraView::depth)
      .Add("clearFlags", &CameraView::clearFlags)
      .Add("backgroundColor", &CameraView::backgroundColor)
      .Add("viewport", &CameraView::viewport)
      .Add("cullingMask", &CameraView::cullingMask);
}

}  // namespace eng
