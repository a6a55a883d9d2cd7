#pragma once
// The camera component: a CameraView placed by its object's transform.
// Conversions use the Renderer's screen size (or the target texture's).

#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/render/camera_view.h"
#include "engine/render/renderer.h"

namespace eng {

class Camera : public Component, public CameraSource {
 public:
  Camera();
  ~Camera() override;

  // The first camera marked main that is enabled and on an active object.
  static Camera* GetMain();
  // Every camera that exists, in creation order.
  static const std::vector<Camera*>& All();

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsMain() const { return main_; }
  void SetMain(bool main) { main_ = main; }

  // The settings; position and rotation are taken from the transform.
  CameraView& Settings() { return view_; }
  const CameraView& Settings() const { return view_; }

  void SetOrthographic(bool on) { view_.orthographic = on; }
  bool IsOrthographic() const { return view_.orthographic; }
  void SetOrthographicSize(float size) { view_.orthographicSize = size; }
  float GetOrthographicSize() const { return view_.orthographicSize; }
  void SetFieldOfView(float degrees) { view_.fieldOfView = degrees; }
  float GetFieldOfView() const { return view_.fieldOfView; }
  void SetNearClipPlane(float d) { view_.nearClip = d; }
  void SetFarClipPlane(float d) { view_.farClip = d; }
  void SetDepth(float depth) { view_.depth = depth; }
  float GetDepth() const { return view_.depth; }
  void SetClearFlags(CameraClearFlags flags) { view_.clearFlags = flags; }
  CameraClearFlags GetClearFlags() const { return view_.clearFlags; }
  void SetBackgroundColor(const Color& c) { view_.backgroundColor = c; }
  const Color& GetBackgroundColor() const { return view_.backgroundColor; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { view_.targetTexture = std::move(target); }
  const std::shared_ptr<RenderTexture>& GetTargetTexture() const { return view_.targetTexture; }
  void SetRect(const Rect& viewport) { view_.viewport = viewport; }
  const Rect& GetRect() const { return view_.viewport; }
  void SetCullingMask(std::uint32_t mask) { view_.cullingMask = mask; }
  std::uint32_t GetCullingMask() const { return view_.cullingMask; }

  int PixelWidth() const;
  int PixelHeight() const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Ray ScreenPointToRay(Vec2 screen) const;

  const CameraView* GetView() const override;

  // Template fields: "main" and "view" (the camera settings; placement comes
  // from the transform).
  static void Describe(FieldList<Camera>& f);

 private:
  const CameraView& Synced() const;

  mutable CameraView view_;
  bool enabled_ = true;
  bool main_ = false;
};

}  // namespace eng
