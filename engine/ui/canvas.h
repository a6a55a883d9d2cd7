#pragma once
// Canvases: the roots UI graphics draw under. A root canvas is either laid
// over the screen (no camera; one canvas unit per reference pixel scaled to
// the screen), placed in front of a camera, or a plain object in the world
// (canvases inside effect templates). Nested canvases draw with their root
// unless they override sorting, in which case they sort on their own order.
//
// Screen-space canvases draw in a UI pass after every world camera; world
// canvases draw with the world cameras, on their sorting layer and order.

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/object.h"

namespace eng {

class CameraView;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;

  RenderMode GetRenderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);

  // Any component that also is a CameraSource (the camera component). Null
  // with ScreenSpaceCamera draws like an overlay.
  void SetWorldCamera(Component* camera) { worldCamera_ = camera; }
  Component* GetWorldCamera() const { return worldCamera_.Get(); }
  // Distance in front of the camera for ScreenSpaceCamera.
  float planeDistance = 100.0f;

  bool overrideSorting = false;
  int sortingOrder = 0;
  int sortingLayer = 0;  // SortingLayers index

  // Canvas units per sprite unit, for native sizes (sprites here are one
  // pixel per unit).
  float referencePixelsPerUnit = 1.0f;

  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // The canvas whose sorting order this one draws with.
  Canvas* SortingCanvas();
  // Screen pixels per canvas unit; set by the canvas scaler on the root.
  float ScaleFactor();
  void SetScaleFactor(float f);
  // The screen area the root canvas covers, in pixels (the camera's pixel
  // rect for camera canvases).
  Rect PixelRect();
  // The camera the canvas is seen through for pointer events; null for an
  // overlay (screen pixels are world units).
  const CameraView* EventCamera();
  const CameraView* DrawCamera();

  RectTransform* GetRectTransform() const;

  // Places and sizes a root screen-space canvas for the current screen.
  void UpdateRootPlacement();

  // Every enabled canvas, in the order they were enabled.
  static const std::vector<Canvas*>& Enabled();
  // Brings every canvas up to date now: scaler, placement, layout groups and
  // colour fades (the UI pass also does this once per rendered frame).
  static void UpdateCanvases();

  // Template fields: renderMode, worldCamera, planeDistance, overrideSorting,
  // sortingOrder, sortingLayer (a name), referencePixelsPerUnit.
  static void Describe(FieldList<Canvas>& f);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Component> worldCamera_;
  float scaleFactor_ = 1.0f;
  std::string sortingLayerName_;
};

// Scales a root canvas with the screen. ScaleWithScreenSize keeps the
// reference resolution's layout: the factor blends between matching the
// width (0) and the height (1) on a log scale.
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;  // ConstantPixelSize
  // Glyph pixels per unit for world canvases.
  float dynamicPixelsPerUnit = 1.0f;

  // The factor for a screen of this size.
  float ComputeScaleFactor(Vec2 screen) const;
  static void Describe(FieldList<CanvasScaler>& f);
  // Applies the factor to the canvas on this object.
  void Apply();

 protected:
  void OnEnable() override { Apply(); }
};

// Fades and gates a subtree: alpha multiplies down the tree (a group that
// ignores its parents starts afresh), interactable and blocksRaycasts gate
// selectables and pointer hits below it.
class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void Describe(FieldList<CanvasGroup>& f);
  float GetAlpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }

  // The product of the enabled groups' alphas above and at the object.
  static float AlphaAt(const GameObject* go);
  // False when an enabled group at or above the object is not interactable.
  static bool InteractableAt(const GameObject* go);
};

}  // namespace eng
