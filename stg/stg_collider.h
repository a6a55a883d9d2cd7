#pragma once
// Hit shapes and on-screen boxes of play-field objects, authored on the
// objects' templates. All coordinates are play-field units in the screen
// plane; z is ignored.
//
// The geometry reads its placement from a ShapePose (position, axes and scales
// of a transform): the argument-less forms take it from the component's own
// transform, the pose forms let code and tests place a shape directly.

#include <cstdint>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "stg/hit_bound.h"

namespace qv {

class BaseObject;

enum class ColliderType : std::int32_t { Circle = 0, AABB = 1, OBB = 2, Empty = 99 };
enum class BoxType : std::int32_t { Square = 0, Rectangle = 1, Empty = 99 };

// Placement of a shape's transform in the play field.
struct ShapePose {
  eng::Vec2 position{0.0f, 0.0f};
  eng::Vec2 right{1.0f, 0.0f};        // transform's right direction, unit length
  eng::Vec2 up{0.0f, 1.0f};           // transform's up direction, unit length
  eng::Vec2 scale{1.0f, 1.0f};        // sizes the shape
  eng::Vec2 offsetScale{1.0f, 1.0f};  // world scale that places a local offset

  // Rotation about z in the transform's convention (counter-clockwise
  // degrees); one scale for both uses.
  static ShapePose FromRotation(eng::Vec2 position, float zDegrees, eng::Vec2 scale = {1.0f, 1.0f});
  // The transform's world placement; sizes follow sizeFrom's local scale
  // (the transform's own when absent).
  static ShapePose FromTransform(const eng::Transform& t, const eng::Transform* sizeFrom = nullptr);
  eng::Vec2 TransformPoint(eng::Vec2 local) const {
    return position + right * (local.x * offsetScale.x) + up * (local.y * offsetScale.y);
  }
};

// Oriented box: centre, scaled half extents and unit axes.
struct OBB {
  eng::Vec2 center{0.0f, 0.0f};
  float extents_w = 0.0f;
  float extents_h = 0.0f;
  eng::Vec2 axisX{1.0f, 0.0f};
  eng::Vec2 axisY{0.0f, 1.0f};

  float ProjectedRadius(eng::Vec2 axis) const;
};

class CollisionMath {
 public:
  // Separating axes; boxes that only touch do not overlap.
  static bool OBBOverlapsOBB(const OBB& a, const OBB& b);
  // Touching counts as overlapping.
  static bool CircleOverlapsOBB(eng::Vec2 center, float radius, const OBB& box);
  // Touching circles do not overlap.
  static bool CircleOverlapsCircle(eng::Vec2 c1, float r1, eng::Vec2 c2, float r2);
  static eng::Vec2 ToLocal(eng::Vec2 point, const OBB& box);
};

struct ColliderInfo {
  ColliderType type = ColliderType::Circle;
  float circle_radius = 0.0f;
  eng::Vec2 circle_centerOffset{0.0f, 0.0f};
  float rectangle_width = 0.0f;
  float rectangle_height = 0.0f;
  eng::Vec2 rectangle_centerOffset{0.0f, 0.0f};
};

class STGCollider : public eng::Component {
 public:
  STGCollider() = default;
  static void Describe(eng::FieldList<STGCollider>& f);

  // Authored shape; the circle's fields and its placement come first, where
  // a bullet's refresh reads them.
  ColliderType type = ColliderType::Circle;
  float circle_radius = 0.0f;
  eng::Vec2 circle_centerOffset{0.0f, 0.0f};

  // World placement of the last refresh.
  bool useCircleOffset = false;
  eng::Vec2 circleCenter{0.0f, 0.0f};

 private:
  ShapePose pose_;
  BaseObject* owner_ = nullptr;
  eng::Ref<const eng::Transform> ownerTransform_;
  // Most shapes size with their own transform: knowing that saves resolving
  // the reference, and reading the transform's header, every step.
  bool sizesWithOwn_ = false;
  const eng::Transform* SizeTransform(const eng::Transform* own) const;
  HitBound CircleBound() const;

 public:
  float rectangle_width = 0.0f;
  float rectangle_height = 0.0f;
  eng::Vec2 rectangle_centerOffset{0.0f, 0.0f};

  bool useRectangleOffset = false;
  eng::Vec2 rectangleCenter{0.0f, 0.0f};
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  eng::Vec2 upAxis{0.0f, 1.0f};
  eng::Vec2 rightAxis{1.0f, 0.0f};
  OBB obb;

  // Binds the owner, prepares the shape and, the first time only, snapshots
  // the authored shape for RestoreOriginalShape. The shape scales with the
  // owner's transform, or with its own when the owner has none.
  void Init(BaseObject* owner, const eng::Transform* ownerTransform = nullptr);
  // For shapes without a transform of their own (tests, tools).
  void Init(BaseObject* owner, const ShapePose& pose);
  BaseObject* GetOwner() const { return owner_; }

  // Refreshes the world placement from the component's transform; once per
  // step after the object moved and before it is tested.
  void UpdateWorldShape();
  void UpdateWorldShape(const ShapePose& pose);
  // A circle on its owner's position that sizes with the owner's own
  // transform: placing it needs the position alone.
  bool FollowsPositionOnly(const BaseObject* owner) const;
  // The refresh of such a circle, with the position given.
  void PlaceCircleAt(eng::Vec2 position);
  void RestoreOriginalShape();
  void CopyShapeFrom(const STGCollider& other);
  void SetEmpty();
  void SetType(ColliderType t);

  // A circle around the shape as last placed; the owner's controller list
  // keeps it current, so write the shape through these methods.
  HitBound Bound() const;

  bool Overlaps(const STGCollider* other) const;
  bool OverlapsCircle(eng::Vec2 point, float radius) const;
  bool OverlapsOBB(const OBB& box) const;

  // Sizes scale with the pose of the last refresh, by magnitude.
  float GetScaledRadius() const;
  float GetScaledHalfWidth() const;
  float GetScaledHalfHeight() const;
  eng::Vec2 ToLocal(eng::Vec2 point, const OBB& box) const { return CollisionMath::ToLocal(point, box); }

  const ColliderInfo& SavedShape() const { return savedShape_; }

 private:
  void Precompute();
  void BuildObb();
  void Snapshot();
  bool CurrentPose(ShapePose& pose) const;
  void SetPose(const ShapePose& pose);
  void Publish() const;

  ColliderInfo savedShape_;
  bool shapeSaved_ = false;
};

struct BoundingBoxInfo {
  BoxType type = BoxType::Square;
  float width = 0.0f;
  float height = 0.0f;
  bool useCenterOffset = false;
  eng::Vec2 centerOffset{0.0f, 0.0f};
};

// On-screen box: only decides whether an object is still (partly) in the field.
class STGBoundingBox : public eng::Component {
 public:
  STGBoundingBox() = default;
  static void Describe(eng::FieldList<STGBoundingBox>& f);

  BoxType type = BoxType::Square;
  float width = 0.0f;
  float height = 0.0f;
  bool useCenterOffset = false;
  eng::Vec2 centerOffset{0.0f, 0.0f};

  void SaveOriginalShape();
  void RestoreOriginalShape();
  void CopyShapeFrom(const STGBoundingBox& other);
  void SetEmpty() { type = BoxType::Empty; }

  // Size under the component's own scale (1, 1 without a transform).
  eng::Vec2 GetScaledSize() const;
  eng::Vec2 GetScaledSize(eng::Vec2 scale) const;
  // The play field widened by half of each margin on every side; touching the
  // widened edge is on screen. An empty box tests the position alone. The
  // argument-less forms read the component's own transform (on screen
  // without one).
  bool IsInScreen(float marginX, float marginY) const;
  bool IsInScreen() const { return IsInScreen(0.0f, 0.0f); }
  bool IsInScreen(const ShapePose& pose, float marginX, float marginY) const;
  bool IsInScreen(const ShapePose& pose) const { return IsInScreen(pose, 0.0f, 0.0f); }
  // That test for a box that only moves, as the box's half size and the
  // widened field's: its centre c is on screen while !(c.x - half.x > edge.x
  // || c.x + half.x < -edge.x || the same for y). False when the test needs
  // more than the centre (an offset, a box of no known type).
  bool ScreenEdges(const ShapePose& pose, float marginX, float marginY, eng::Vec2& half, eng::Vec2& edge) const;

 private:
  BoundingBoxInfo savedShape_;
  bool shapeSaved_ = false;
};

}  // namespace qv
