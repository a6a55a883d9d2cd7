/*
 * Turns authored shapes and a transform's pose into world-space circles and boxes, and tests those
 * against each other and against the field's edges. A collider is prepared by Init, which derives
 * half sizes and axes but no centre, so a refresh through UpdateWorldShape or PlaceCircleAt has to
 * come before the first test. Tests then read the cached placement and never the transform. Shape
 * changes and refreshes end by handing the owner a new bounding circle. The on-screen box caches
 * nothing and works from the pose it is given.
 */
#include "stg/stg_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/transform.h"
#include "stg/base_object.h"
#include "stg/stg_math.h"

namespace qv {

namespace {

// Offsets shorter than this count as zero (approximate vector equality).
bool DiffersFromZero(eng::Vec2 v) { return v.x * v.x + v.y * v.y >= 9.9999994e-11f; }

float Dot(eng::Vec2 a, eng::Vec2 b) { return a.x * b.x + a.y * b.y; }

// Distance test of a circle against an axis-aligned box given by its centre
// and half sizes; touching counts.
bool CircleVsAlignedBox(eng::Vec2 circle, float r, eng::Vec2 boxCenter, float hw, float hh) {
  // How far the centre lies outside the box on each axis, 0 when within its span. With half width
  // 3, a circle of radius 2 at 5 to the right gives ex = 2, and 4 <= 4 counts as a hit.
  const float ex = std::max(std::fabs(circle.x - boxCenter.x) - hw, 0.0f);
  const float ey = std::max(std::fabs(circle.y - boxCenter.y) - hh, 0.0f);
  return ex * ex + ey * ey <= r * r;
}

// Circle against the box of a hit shape, in the box's own axes.
bool CircleVsShapeBox(eng::Vec2 circle, float r, const OBB& box, float hw, float hh) {
  // Projecting the offset onto the box's axes reduces this to the aligned case. The half sizes
  // come as arguments because a collider's live ones can be newer than those stored in its box.
  const eng::Vec2 c = circle - box.center;
  const float ex = std::max(std::fabs(Dot(c, box.axisX)) - hw, 0.0f);
  const float ey = std::max(std::fabs(Dot(c, box.axisY)) - hh, 0.0f);
  return ex * ex + ey * ey <= r * r;
}

// Branches early on each axis before the squared distance; touching circles
// do not overlap.
bool CircleVsCircle(eng::Vec2 c1, float r1, eng::Vec2 c2, float r2) {
  const float r = r1 + r2;
  const eng::Vec2 d = c1 - c2;
  // Rejects most distant pairs without a multiplication. Radii 3 and 2 at distance 5 pass this
  // line but fail the next, as 25 < 25 is false; two circles of radius 0 never overlap.
  if (std::fabs(d.x) > r || std::fabs(d.y) > r) return false;
  return d.x * d.x + d.y * d.y < r * r;
}

}  // namespace

// At 90 degrees right is about (0, 1) and up about (-1, 0), a counter-clockwise turn.
ShapePose ShapePose::FromRotation(eng::Vec2 position, float zDegrees, eng::Vec2 scale) {
  const float r = zDegrees * StgMath::kDegToRad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  ShapePose p;
  p.position = position;
  p.right = {c, s};
  p.up = {-s, c};
  p.scale = scale;
  p.offsetScale = scale;
  return p;
}

// Sizes follow a local scale while offsets follow the world scale, so a scaled parent moves an
// offset shape further out without enlarging it. Dropping z keeps the axes at unit length only for
// rotations about z.
ShapePose ShapePose::FromTransform(const eng::Transform& t, const eng::Transform* sizeFrom) {
  const eng::Quat rot = t.GetRotation();
  const eng::Vec3 pos = t.GetPosition();
  const eng::Vec3 right = rot * eng::Vec3(1.0f, 0.0f, 0.0f);
  const eng::Vec3 up = rot * eng::Vec3(0.0f, 1.0f, 0.0f);
  const eng::Vec3 lossy = t.GetLossyScale();
  const eng::Vec3 local = (sizeFrom ? *sizeFrom : t).GetLocalScale();
  ShapePose p;
  p.position = {pos.x, pos.y};
  p.right = {right.x, right.y};
  p.up = {up.x, up.y};
  p.scale = {local.x, local.y};
  p.offsetScale = {lossy.x, lossy.y};
  return p;
}

// Half the length of the box's shadow on the axis: half sizes 2 and 1 on a unit axis at 45 degrees
// give about 2.12.
float OBB::ProjectedRadius(eng::Vec2 axis) const {
  return extents_w * std::fabs(Dot(axis, axisX)) + extents_h * std::fabs(Dot(axis, axisY));
}

bool CollisionMath::OBBOverlapsOBB(const OBB& a, const OBB& b) {
  const eng::Vec2 d = a.center - b.center;
  // Opposite sides of a rectangle are parallel, so two directions per box cover all that could
  // separate them.
  const eng::Vec2 axes[4] = {a.axisX, a.axisY, b.axisX, b.axisY};
  for (const eng::Vec2& axis : axes) {
    const float ra = a.ProjectedRadius(axis);
    const float rb = b.ProjectedRadius(axis);
    // One axis with a gap settles it. Half widths 1 and 2 with centres 3 apart give 3 <= 3, so
    // touching boxes count as separated.
    if (ra + rb <= std::fabs(Dot(d, axis))) return false;
  }
  return true;
}

bool CollisionMath::CircleOverlapsOBB(eng::Vec2 center, float radius, const OBB& box) {
  return CircleVsShapeBox(center, radius, box, box.extents_w, box.extents_h);
}

bool CollisionMath::CircleOverlapsCircle(eng::Vec2 c1, float r1, eng::Vec2 c2, float r2) {
  return CircleVsCircle(c1, r1, c2, r2);
}

// The result is measured along the box's axes from its centre, in world units and not divided by
// the box's size.
eng::Vec2 CollisionMath::ToLocal(eng::Vec2 point, const OBB& box) {
  const eng::Vec2 d = point - box.center;
  return {Dot(d, box.axisX), Dot(d, box.axisY)};
}

// ------------------------------------------------------------------ STGCollider

void STGCollider::Describe(eng::FieldList<STGCollider>& f) {
  // Just the authored fields are listed; centres, half sizes and axes are derived from them by
  // Precompute and the refreshes.
  f.Add("type", &STGCollider::type)
      .Add("circle_radius", &STGCollider::circle_radius)
      .Add("circle_centerOffset", &STGCollider::circle_centerOffset)
      .Add("rectangle_width", &STGCollider::rectangle_width)
      .Add("rectangle_height", &STGCollider::rectangle_height)
      .Add("rectangle_centerOffset", &STGCollider::rectangle_centerOffset);
}

void STGCollider::Snapshot() {
  // Keeps the first shape when Init runs again, so an object reused after CopyShapeFrom or
  // SetEmpty can still get its authored shape back.
  if (shapeSaved_) return;
  savedShape_ = {type, circle_radius, circle_centerOffset, rectangle_width, rectangle_height, rectangle_centerOffset};
  shapeSaved_ = true;
}

// Null when no owner transform is bound; the callers that read a scale then fall back to the
// component's own transform.
const eng::Transform* STGCollider::SizeTransform(const eng::Transform* own) const {
  return sizesWithOwn_ ? own : ownerTransform_.Get();
}

bool STGCollider::CurrentPose(ShapePose& pose) const {
  const eng::Transform* own = GetTransform();
  // The caller's pose stays untouched here, so Init and the refresh keep the placement they had.
  if (own == nullptr) return false;
  pose = ShapePose::FromTransform(*own, SizeTransform(own));
  return true;
}

void STGCollider::Init(BaseObject* owner, const eng::Transform* ownerTransform) {
  owner_ = owner;
  ownerTransform_ = ownerTransform;
  // Has to be set before CurrentPose, which picks the size transform by it. The null check keeps a
  // missing owner transform from matching a missing own one.
  sizesWithOwn_ = ownerTransform != nullptr && ownerTransform == GetTransform();
  ShapePose pose;
  // The pose goes in before Precompute, which copies an oriented box's axes from it.
  if (CurrentPose(pose)) SetPose(pose);
  Precompute();
  Snapshot();
}

void STGCollider::Init(BaseObject* owner, const ShapePose& pose) {
  owner_ = owner;
  // Drops any transform bound by an earlier Init, so sizes no longer follow that owner.
  ownerTransform_.Reset();
  sizesWithOwn_ = false;
  SetPose(pose);
  Precompute();
  Snapshot();
}

// Sizes take the scale's magnitude, so a mirrored object (SetFlipX) keeps
// its size. Stored so at each refresh: the tests read it directly.
void STGCollider::SetPose(const ShapePose& pose) {
  // Only the size scale loses its sign. The offset scale keeps it, so a mirrored object's offset
  // still moves to the other side: offset 1 under scale -1 lands at -1.
  pose_ = pose;
  pose_.scale = {std::fabs(pose.scale.x), std::fabs(pose.scale.y)};
}

void STGCollider::Publish() const {
  if (owner_) owner_->HitShapeChanged(this, Bound());
}

// Must follow every change of the type or an authored field. It renews the offset flags, the
// unscaled half sizes and the axes, but the centre and the stored box wait for the next refresh.
void STGCollider::Precompute() {
  switch (type) {
    case ColliderType::Circle: useCircleOffset = DiffersFromZero(circle_centerOffset); break;
    case ColliderType::AABB:
    case ColliderType::OBB:
      halfWidth = rectangle_width * 0.5f;
      halfHeight = rectangle_height * 0.5f;
      useRectangleOffset = DiffersFromZero(rectangle_centerOffset);
      if (type == ColliderType::AABB) {
        upAxis = {0.0f, 1.0f};
        rightAxis = {1.0f, 0.0f};
      } else {
        // These axes are those of the last full pose; the short refresh of a centred circle does
        // not update them.
        upAxis = pose_.up;
        rightAxis = pose_.right;
      }
      break;
    default: break;
  }
  Publish();
}

// Copies the centre and axes as they stand, so both must be set first. Aligned boxes get one too,
// for the tests against oriented boxes.
void STGCollider::BuildObb() {
  obb.center = rectangleCenter;
  obb.extents_w = GetScaledHalfWidth();
  obb.extents_h = GetScaledHalfHeight();
  obb.axisX = rightAxis;
  obb.axisY = upAxis;
}

HitBound STGCollider::CircleBound() const {
  // A negative radius is clamped so that the bound never has one.
  return HitBound::Circle(circleCenter.x, circleCenter.y, std::max(GetScaledRadius(), 0.0f));
}

void STGCollider::UpdateWorldShape() {
  // A circle on its centre (most bullets) needs the position and the size
  // alone; its axes are read only once the shape turns into a box, which
  // refreshes them again.
  if (type == ColliderType::Circle && !useCircleOffset) {
    const eng::Transform* own = GetTransform();
    if (own == nullptr) return;
    const eng::Transform* sizeFrom = SizeTransform(own);
    const eng::Vec3 pos = own->GetPosition();
    const eng::Vec3 size = (sizeFrom ? *sizeFrom : *own).GetLocalScale();
    pose_.position = {pos.x, pos.y};
    pose_.scale = {std::fabs(size.x), std::fabs(size.y)};
    circleCenter = pose_.position;
    // Same result as Publish, without the switch on a type already known.
    if (owner_) owner_->HitShapeChanged(this, CircleBound());
    return;
  }
  ShapePose pose;
  if (CurrentPose(pose)) UpdateWorldShape(pose);
}

bool STGCollider::FollowsPositionOnly(const BaseObject* owner) const {
  const eng::Transform* own = GetTransform();
  // An owner transform must be bound and be the component's own: with none bound SizeTransform
  // gives null and this is false, although the shape then sizes with its own transform too.
  return type == ColliderType::Circle && !useCircleOffset && owner_ == owner && own && SizeTransform(own) == own;
}

// Leaves the scale of the last refresh in place, so after a change of scale UpdateWorldShape has
// to run instead.
void STGCollider::PlaceCircleAt(eng::Vec2 position) {
  pose_.position = position;
  circleCenter = position;
  if (owner_) owner_->HitShapeChanged(this, CircleBound());
}

void STGCollider::UpdateWorldShape(const ShapePose& pose) {
  SetPose(pose);
  switch (type) {
    case ColliderType::Circle:
      circleCenter = useCircleOffset ? pose.TransformPoint(circle_centerOffset) : pose.position;
      break;
    case ColliderType::AABB:
      // The offset turns with the transform even though the box does not: at unit scale, offset
      // (2, 0) under 90 degrees puts the centre 2 above the position, with the sides still aligned
      // to the field.
      rectangleCenter = useRectangleOffset ? pose.TransformPoint(rectangle_centerOffset) : pose.position;
      BuildObb();
      break;
    case ColliderType::OBB:
      rectangleCenter = useRectangleOffset ? pose.TransformPoint(rectangle_centerOffset) : pose.position;
      // Set before BuildObb, which copies them into the box.
      upAxis = pose.up;
      rightAxis = pose.right;
      BuildObb();
      break;
    default: break;
  }
  Publish();
}

// Without an earlier Init the saved shape is the default one, a circle of radius 0.
void STGCollider::RestoreOriginalShape() {
  type = savedShape_.type;
  circle_radius = savedShape_.circle_radius;
  circle_centerOffset = savedShape_.circle_centerOffset;
  rectangle_width = savedShape_.rectangle_width;
  rectangle_height = savedShape_.rectangle_height;
  rectangle_centerOffset = savedShape_.rectangle_centerOffset;
  Precompute();
}

// Takes the authored fields alone; placement, owner and saved shape stay, so RestoreOriginalShape
// undoes the copy.
void STGCollider::CopyShapeFrom(const STGCollider& other) {
  type = other.type;
  circle_radius = other.circle_radius;
  circle_centerOffset = other.circle_centerOffset;
  rectangle_width = other.rectangle_width;
  rectangle_height = other.rectangle_height;
  rectangle_centerOffset = other.rectangle_centerOffset;
  Precompute();
}

void STGCollider::SetEmpty() {
  if (type == ColliderType::Empty) return;
  // The sizes survive, so a later SetType brings the shape back with them.
  type = ColliderType::Empty;
  Precompute();
}

void STGCollider::SetType(ColliderType t) {
  if (type == t) return;
  type = t;
  Precompute();
}

// For a box the radius is the half diagonal, which holds at any rotation: half sizes 3 and 4 give
// 5.
HitBound STGCollider::Bound() const {
  switch (type) {
    case ColliderType::Circle: return CircleBound();
    case ColliderType::AABB:
    case ColliderType::OBB:
      // Tests read both the box and the live half sizes; the box is remade
      // only at a refresh.
      return HitBound::Circle(
          rectangleCenter.x, rectangleCenter.y,
          std::max(std::hypot(GetScaledHalfWidth(), GetScaledHalfHeight()), std::hypot(obb.extents_w, obb.extents_h)));
    default: return HitBound::Never();
  }
}

// The smaller scale decides, so a stretched circle stays a circle: radius 2 under (3, 0.5) gives
// 1.
float STGCollider::GetScaledRadius() const { return circle_radius * std::min(pose_.scale.x, pose_.scale.y); }
float STGCollider::GetScaledHalfWidth() const { return halfWidth * pose_.scale.x; }
float STGCollider::GetScaledHalfHeight() const { return halfHeight * pose_.scale.y; }

// Dispatches on both types and swaps the roles for mixed pairs, so the order of the two shapes
// does not matter. An empty shape on either side hits nothing.
bool STGCollider::Overlaps(const STGCollider* other) const {
  if (other == nullptr) return false;
  const STGCollider& o = *other;
  switch (type) {
    case ColliderType::Circle:
      switch (o.type) {
        case ColliderType::Circle:
          return CircleVsCircle(circleCenter, GetScaledRadius(), o.circleCenter, o.GetScaledRadius());
        case ColliderType::AABB:
          return CircleVsAlignedBox(circleCenter, GetScaledRadius(), o.rectangleCenter, o.GetScaledHalfWidth(),
                                    o.GetScaledHalfHeight());
        case ColliderType::OBB:
          return CircleVsShapeBox(circleCenter, GetScaledRadius(), o.obb, o.GetScaledHalfWidth(),
                                  o.GetScaledHalfHeight());
        default: return false;
      }
    case ColliderType::AABB:
      switch (o.type) {
        case ColliderType::Circle:
          return CircleVsAlignedBox(o.circleCenter, o.GetScaledRadius(), rectangleCenter, GetScaledHalfWidth(),
                                    GetScaledHalfHeight());
        case ColliderType::AABB: {
          const float dx = std::fabs(rectangleCenter.x - o.rectangleCenter.x);
          // Touching counts between two aligned boxes, unlike in the separating-axis test used as
          // soon as one box is oriented.
          if (dx > GetScaledHalfWidth() + o.GetScaledHalfWidth()) return false;
          const float dy = std::fabs(rectangleCenter.y - o.rectangleCenter.y);
          return dy <= GetScaledHalfHeight() + o.GetScaledHalfHeight();
        }
        case ColliderType::OBB: return CollisionMath::OBBOverlapsOBB(obb, o.obb);
        default: return false;
      }
    case ColliderType::OBB:
      switch (o.type) {
        case ColliderType::Circle:
          return CircleVsShapeBox(o.circleCenter, o.GetScaledRadius(), obb, GetScaledHalfWidth(),
                                  GetScaledHalfHeight());
        case ColliderType::AABB:
        case ColliderType::OBB: return CollisionMath::OBBOverlapsOBB(obb, o.obb);
        default: return false;
      }
    default: return false;
  }
}

bool STGCollider::OverlapsCircle(eng::Vec2 point, float radius) const {
  switch (type) {
    case ColliderType::Circle: return CircleVsCircle(point, radius, circleCenter, GetScaledRadius());
    case ColliderType::AABB:
      return CircleVsAlignedBox(point, radius, rectangleCenter, GetScaledHalfWidth(), GetScaledHalfHeight());
    // Uses the half sizes stored at the last refresh, whereas Overlaps passes the live ones; after
    // a refresh both agree.
    case ColliderType::OBB: return CollisionMath::CircleOverlapsOBB(point, radius, obb);
    default: return false;
  }
}

bool STGCollider::OverlapsOBB(const OBB& box) const {
  switch (type) {
    case ColliderType::Circle: return CollisionMath::CircleOverlapsOBB(circleCenter, GetScaledRadius(), box);
    case ColliderType::AABB:
    // An aligned box goes through its stored box as well, so merely touching the given box is no
    // overlap.
    case ColliderType::OBB: return CollisionMath::OBBOverlapsOBB(obb, box);
    default: return false;
  }
}

// ------------------------------------------------------------------ STGBoundingBox

void STGBoundingBox::Describe(eng::FieldList<STGBoundingBox>& f) {
  f.Add("type", &STGBoundingBox::type)
      .Add("width", &STGBoundingBox::width)
      .Add("height", &STGBoundingBox::height)
      .Add("useCenterOffset", &STGBoundingBox::useCenterOffset)
      .Add("centerOffset", &STGBoundingBox::centerOffset);
}

void STGBoundingBox::SaveOriginalShape() {
  // Later calls change nothing, so the first one has to come before the shape is altered.
  if (shapeSaved_) return;
  savedShape_ = {type, width, height, useCenterOffset, centerOffset};
  shapeSaved_ = true;
}

void STGBoundingBox::RestoreOriginalShape() {
  type = savedShape_.type;
  width = savedShape_.width;
  height = savedShape_.height;
  useCenterOffset = savedShape_.useCenterOffset;
  centerOffset = savedShape_.centerOffset;
}

void STGBoundingBox::CopyShapeFrom(const STGBoundingBox& other) {
  type = other.type;
  width = other.width;
  height = other.height;
  useCenterOffset = other.useCenterOffset;
  centerOffset = other.centerOffset;
}

eng::Vec2 STGBoundingBox::GetScaledSize() const {
  const eng::Transform* t = GetTransform();
  if (t == nullptr) return GetScaledSize({1.0f, 1.0f});
  const eng::Vec3 s = t->GetLocalScale();
  return GetScaledSize({s.x, s.y});
}

bool STGBoundingBox::IsInScreen(float marginX, float marginY) const {
  const eng::Transform* t = GetTransform();
  if (t == nullptr) return true;
  return IsInScreen(ShapePose::FromTransform(*t), marginX, marginY);
}

eng::Vec2 STGBoundingBox::GetScaledSize(eng::Vec2 scale) const {
  switch (type) {
    case BoxType::Rectangle: return {width * scale.x, height * scale.y};
    case BoxType::Square: {
      // The height is ignored and the larger scale wins: width 2 under (1, 3) gives a 6 by 6
      // square.
      const float side = width * std::max(scale.x, scale.y);
      return {side, side};
    }
    default: return {0.0f, 0.0f};
  }
}

bool STGBoundingBox::ScreenEdges(const ShapePose& pose, float marginX, float marginY, eng::Vec2& half,
                                 eng::Vec2& edge) const {
  // Both outputs are filled before any return, since IsInScreen uses them whatever the result.
  edge = StgMath::WidenedHalfSize(marginX, marginY);
  half = GetScaledSize(pose.scale) * 0.5f;  // none for an empty box
  // An empty box ignores its offset and has half size 0, so the centre test on the position alone
  // is exact.
  if (type == BoxType::Empty) return true;
  return (type == BoxType::Rectangle || type == BoxType::Square) && !useCenterOffset;
}

bool STGBoundingBox::IsInScreen(const ShapePose& pose, float marginX, float marginY) const {
  eng::Vec2 half, edge;
  ScreenEdges(pose, marginX, marginY, half, edge);
  const float mx = edge.x, my = edge.y;
  switch (type) {
    case BoxType::Empty: {
      const eng::Vec2 p = pose.position;
      return -mx <= p.x && p.x <= mx && -my <= p.y && p.y <= my;
    }
    case BoxType::Rectangle:
    case BoxType::Square: break;
    // A box of unknown type counts as on screen wherever it is.
    default: return true;
  }
  const eng::Vec2 c = useCenterOffset ? pose.TransformPoint(centerOffset) : pose.position;
  // Off screen only once the whole box is past an edge. With half size 1 and edge 10, a centre at
  // 11 is still on (10 > 10 is false) and one at 11.5 is off.
  if (c.x - half.x > mx || c.x + half.x < -mx || c.y - half.y > my || c.y + half.y < -my) return false;
  return true;
}

}  // namespace qv
