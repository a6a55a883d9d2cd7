/*
 * A world point is carried to the UI in steps: a camera turns it into a screen point, the UI
 * camera casts a ray through that, the ray meets the root canvas's plane, and the canvas's
 * transform gives the local point. Lengths and offsets convert two points and compare them. The
 * manager is looked up on each call and nothing is cached.
 */
#include "windows/ui_space.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "presentation/ui_camera.h"
#include "windows/ui_manager.h"

namespace qv {

eng::Vec2 UISpace::GetUIScreenSize() {
  if (UIManager* manager = UIManager::PeekInstance()) return manager->GetCanvasSize();
  return eng::Renderer::Instance().ScreenSize();
}

eng::Camera* UISpace::GetUICamera() {
  UIManager* manager = UIManager::PeekInstance();
  UICamera* marker = manager ? manager->uiCamera.Get() : nullptr;
  return marker ? marker->m_CurrentCamera.Get() : nullptr;
}

eng::Vec3 UISpace::WorldToUIScreenPoint(eng::Vec3 point) {
  eng::Camera* camera = GetUICamera();
  return camera ? camera->WorldToScreenPoint(point) : eng::Vec3(0.0f);
}

namespace {
eng::Canvas* RootCanvas() {
  UIManager* manager = UIManager::PeekInstance();
  return manager ? manager->rootCanvas.Get() : nullptr;
}
}  // namespace

eng::Vec3 UISpace::WorldToUIRootLocal(eng::Vec3 point) {
  eng::Canvas* canvas = RootCanvas();
  return canvas ? canvas->GetTransform()->InverseTransformPoint(point) : point;
}

eng::Vec3 UISpace::ScreenToUIWorldPoint(eng::Vec2 screen) {
  eng::Camera* camera = GetUICamera();
  eng::Canvas* canvas = RootCanvas();
  if (!camera || !canvas) return eng::Vec3(0.0f);
  const eng::Transform* plane = canvas->GetTransform();
  const eng::Vec3 normal = plane->GetRotation() * eng::Vec3(0.0f, 0.0f, 1.0f);
  const eng::Ray ray = camera->ScreenPointToRay(screen);
  const float facing = glm::dot(ray.direction, normal);
  // A ray almost parallel to the plane would make the division below blow up.
  if (std::abs(facing) < 1e-6f) return eng::Vec3(0.0f);
  // Distance along the ray to the plane: from (2, 0, 0) along +z to an unrotated canvas at z 100
  // it is 100 / 1, which gives (2, 0, 100). A negative value means the plane lies behind the ray's
  // start.
  const float distance = glm::dot(plane->GetPosition() - ray.origin, normal) / facing;
  if (distance < 0.0f) return eng::Vec3(0.0f);
  return ray.GetPoint(distance);
}

eng::Vec3 UISpace::WorldToUIWorldPoint(const eng::Camera* camera, eng::Vec3 point) {
  if (!camera) camera = eng::Camera::GetMain();
  if (!camera) return eng::Vec3(0.0f);
  const eng::Vec3 screen = camera->WorldToScreenPoint(point);
  // Depth is dropped, so world points on one line of sight land on the same UI point.
  return ScreenToUIWorldPoint({screen.x, screen.y});
}

float UISpace::WorldLengthToUILength(float length, const eng::Camera* camera) {
  if (!camera || !RootCanvas()) return length;
  // The length is laid along world x from the world origin, so the result depends on how the
  // camera sees that spot. Without a UI camera both ends become the same point and the result is
  // 0.
  const eng::Vec3 a = WorldToUIRootLocal(WorldToUIWorldPoint(camera, eng::Vec3(0.0f)));
  const eng::Vec3 b = WorldToUIRootLocal(WorldToUIWorldPoint(camera, eng::Vec3(length, 0.0f, 0.0f)));
  return glm::distance(a, b);
}

float UISpace::UILengthToWorldLength(float length) {
  eng::Canvas* canvas = RootCanvas();
  if (!canvas) return length;
  const eng::Transform* t = canvas->GetTransform();
  // Taking the difference of two points cancels the canvas's position and leaves its x scale: at
  // scale 0.01 a length of 200 becomes 2.
  return glm::distance(t->TransformPoint(eng::Vec3(0.0f)), t->TransformPoint(eng::Vec3(length, 0.0f, 0.0f)));
}

eng::Vec2 UISpace::WorldOffsetToUIOffset(const eng::Camera* camera, eng::Vec3 offset) {
  const eng::Vec3 a = WorldToUIRootLocal(WorldToUIWorldPoint(camera, eng::Vec3(0.0f)));
  const eng::Vec3 b = WorldToUIRootLocal(WorldToUIWorldPoint(camera, offset));
  // Signed, unlike the length conversion; without a root canvas both points coincide and the
  // offset is (0, 0).
  return {b.x - a.x, b.y - a.y};
}

}  // namespace qv
