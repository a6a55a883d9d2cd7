#pragma once
// A transform with a rectangle: anchors in the parent's rectangle, a pivot,
// a position relative to the anchors and a size added to the anchored span.
// Layout units are the canvas's (reference pixels); y grows upward.
//
// The local position stays the single truth for where the pivot sits (tweens
// and world-position setters work unchanged); the anchored position is read
// from it. When a parent's rectangle changes, children keep their anchored
// positions: the change walks down at once, and objects whose size changed
// hear about it through OnRectSizeChanged and onRectSizeChanged.

#include <array>
#include <optional>

#include "engine/event.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/transform.h"

namespace eng {

class CameraView;

// Screen size in pixels as the UI sees it: the platform's drawable size,
// else the renderer's.
Vec2 UIScreenSize();

class RectTransform : public Transform {
 public:
  RectTransform() = default;

  Vec2 GetAnchorMin() const { return anchorMin_; }
  Vec2 GetAnchorMax() const { return anchorMax_; }
  Vec2 GetPivot() const { return pivot_; }
  Vec2 GetSizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);

  // Pivot position relative to the anchor reference point.
  Vec2 GetAnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  Vec3 GetAnchoredPosition3D() const;
  void SetAnchoredPosition3D(const Vec3& p);

  // Stretches to the parent's rectangle with the given insets (0 = fill).
  void StretchToParent(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Sets the size along one axis whatever the anchors (0 = x, 1 = y).
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle in local space: the pivot is the origin.
  Rect GetRect() const;
  // The parent's rectangle in the parent's space; a zero rect when the
  // parent is not a RectTransform (a root canvas, a world object).
  Rect ParentRect() const;

  // Corners bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetLocalCorners() const;
  std::array<Vec3, 4> GetWorldCorners() const;

  // Whether the screen point falls in the rectangle, seen through the
  // camera (null: a screen-space overlay, world = screen pixels).
  bool ContainsScreenPoint(Vec2 screen, const CameraView* camera) const;
  // Converts a screen point to this rectangle's local plane through the
  // camera; false when the ray runs parallel to the plane.
  bool ScreenPointToLocalPoint(Vec2 screen, const CameraView* camera, Vec2& local) const;
  bool ScreenPointToWorldPoint(Vec2 screen, const CameraView* camera, Vec3& world) const;

  // Raised after this rectangle's size changed (not its position).
  Event<> onRectSizeChanged;

  // Template fields: anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition.
  static void Describe(FieldList<RectTransform>& f);

 protected:
  void OnParentChanged() override;
  void Awake() override { EnsureAuthored(); }

 private:
  friend class LayoutPass;
  Vec2 AnchorReference(const Rect& parent) const;
  // Re-bases the local position on the parent's current rectangle, then
  // walks down to children; raises size changes.
  void Refresh();
  void AfterShapeChange(Vec2 keepAnchored);
  void RefreshChildren();
  // Template fields land on the members after the object was parented; the
  // first use afterwards bases the position on the parent's final rect.
  void EnsureAuthored() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  Rect seenParent_{};  // parent rect the local position was last based on
  Vec2 seenSize_{-1, -1};
  RectTransform* parentRect_ = nullptr;  // the parent when it is a RectTransform
  // Template fields, waiting for EnsureAuthored.
  std::optional<Vec2> aAnchorMin_, aAnchorMax_, aPivot_, aSizeDelta_, aAnchored_;
};

class Camera;

// Conversions through a camera component (null: a screen-space overlay),
// for controls that test touches against their rectangles. The camera's
// placement is taken from its transform even while it is switched off.
class RectTransformUtility {
 public:
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* camera,
                                                 Vec2& local);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* camera,
                                                 Vec3& world);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* camera);
  // Screen pixels of a world point; an overlay's world is the screen.
  static Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world);
};

// Components that want to hear about their own rectangle's size changes
// implement this; RectTransform calls it on every component of its object.
class RectSizeListener {
 public:
  virtual ~RectSizeListener() = default;
  virtual void OnRectSizeChanged() = 0;
};

}  // namespace eng
