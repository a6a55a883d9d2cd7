/*
 * Places a rectangle relative to its parent's and keeps it there as either one changes. Rectangles
 * are computed on demand by walking up the chain of RectTransform parents, while changes travel
 * down: a setter saves the anchored position, alters the shape, then restores that position and
 * calls Refresh, which shifts children and reports new sizes. seenParent_ and seenSize_ remember
 * what the last Refresh worked from. Screen tests cut a ray with the rectangle's plane and compare
 * in local space.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/camera_view.h"
#include "engine/render/renderer.h"

namespace eng {

Vec2 UIScreenSize() {
  const int w = Application::ScreenWidth(), h = Application::ScreenHeight();
  if (w > 0 && h > 0) return {float(w), float(h)};
  return Renderer::Instance().ScreenSize();
}

void RectTransform::EnsureAuthored() const {
  if (!aAnchorMin_ && !aAnchorMax_ && !aPivot_ && !aSizeDelta_ && !aAnchored_) return;
  auto* self = const_cast<RectTransform*>(this);
  if (aAnchorMin_) self->anchorMin_ = *aAnchorMin_;
  if (aAnchorMax_) self->anchorMax_ = *aAnchorMax_;
  if (aPivot_) self->pivot_ = *aPivot_;
  if (aSizeDelta_) self->sizeDelta_ = *aSizeDelta_;
  // The fields are emptied before the calls below, because ParentRect and the position setter come
  // back into EnsureAuthored and would recurse without end if it still found something waiting.
  const std::optional<Vec2> anchored = aAnchored_;
  self->aAnchorMin_.reset();
  self->aAnchorMax_.reset();
  self->aPivot_.reset();
  self->aSizeDelta_.reset();
  self->aAnchored_.reset();
  // Recording the current parent rect first means Refresh sees no parent change and does not shift
  // the position just set.
  self->seenParent_ = ParentRect();
  if (anchored) self->SetAnchoredPosition(*anchored);
  self->Refresh();
}

Rect RectTransform::ParentRect() const {
  EnsureAuthored();
  return parentRect_ ? parentRect_->GetRect() : Rect{};
}

// With both anchors equal this is the anchor itself; when they differ, the pivot picks the point
// between them. A parent from x = -100 to 100 with anchors 0 and 1 and a pivot of 0.25 gives -50.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
  const Vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
}

Rect RectTransform::GetRect() const {
  EnsureAuthored();
  const Rect p = ParentRect();
  // A parent 200 wide, anchors 0 and 1 and a sizeDelta of -20 give a width of 180, and a pivot of
  // 0.5 puts the left edge at -90. With equal anchors the size is sizeDelta alone.
  const Vec2 size = (anchorMax_ - anchorMin_) * p.Size() + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::GetAnchoredPosition() const {
  const Vec3 lp = GetLocalPosition();
  return Vec2(lp.x, lp.y) - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  const Vec2 ref = AnchorReference(ParentRect());
  const Vec3 lp = GetLocalPosition();
  const Vec3 next{p.x + ref.x, p.y + ref.y, lp.z};
  // Layout sets the same places every frame; an unchanged position keeps
  // the world matrices below it.
  if (next != lp) SetLocalPosition(next);
}

Vec3 RectTransform::GetAnchoredPosition3D() const {
  const Vec2 a = GetAnchoredPosition();
  return {a.x, a.y, GetLocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vec3& p) {
  SetAnchoredPosition({p.x, p.y});
  const Vec3 lp = GetLocalPosition();
  SetLocalPosition({lp.x, lp.y, p.z});
}

// Moves the local position so that the anchored one survives the new shape: with anchored x 10 in
// a parent spanning -100 to 100, taking the anchors from the centre to the left edge changes local
// x from 10 to -90.
void RectTransform::AfterShapeChange(Vec2 keepAnchored) {
  SetAnchoredPosition(keepAnchored);
  Refresh();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  EnsureAuthored();
  if (v == anchorMin_) return;
  // Read with the old anchor; after the assignment the same local position would yield a different
  // anchored one.
  const Vec2 a = GetAnchoredPosition();
  anchorMin_ = v;
  AfterShapeChange(a);
}
void RectTransform::SetAnchorMax(Vec2 v) {
  EnsureAuthored();
  if (v == anchorMax_) return;
  const Vec2 a = GetAnchoredPosition();
  anchorMax_ = v;
  AfterShapeChange(a);
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  EnsureAuthored();
  if (min == anchorMin_ && max == anchorMax_) return;
  const Vec2 a = GetAnchoredPosition();
  anchorMin_ = min;
  anchorMax_ = max;
  AfterShapeChange(a);
}
// With equal anchors the pivot point stays put and the rectangle moves around it: at width 100, a
// pivot going from 0.5 to 0 turns -50..50 into 0..100. Refresh then shifts the children, although
// the size is unchanged.
void RectTransform::SetPivot(Vec2 v) {
  EnsureAuthored();
  if (v == pivot_) return;
  const Vec2 a = GetAnchoredPosition();
  pivot_ = v;
  AfterShapeChange(a);
}
void RectTransform::SetSizeDelta(Vec2 v) {
  EnsureAuthored();
  if (v == sizeDelta_) return;
  const Vec2 a = GetAnchoredPosition();
  sizeDelta_ = v;
  AfterShapeChange(a);
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  // Insets of 10 left and 30 right in a 200 wide parent with a centred pivot give a width of 160;
  // the pivot lies 90 from the parent's left edge, 10 short of its middle, hence an anchored x of
  // -10.
  sizeDelta_ = {-(left + right), -(bottom + top)};
  // The pivot lands where the insets put it.
  const Vec2 a{left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y};
  AfterShapeChange(a);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Rect p = ParentRect();
  Vec2 sd = sizeDelta_;
  const int i = axis == 0 ? 0 : 1;
  // Solves GetRect's size formula for sizeDelta: 150 wide with anchors spanning a 200 wide parent
  // needs -50.
  sd[i] = size - (anchorMax_[i] - anchorMin_[i]) * (i == 0 ? p.width : p.height);
  SetSizeDelta(sd);
}

void RectTransform::Refresh() {
  const Rect p = ParentRect();
  if (!(p == seenParent_)) {
    // Keep the anchored position the old parent rect gave.
    const Vec2 shift = AnchorReference(p) - AnchorReference(seenParent_);
    // If the parent grows from -100..100 to -150..150 and the anchor is its right edge, the
    // reference goes from 100 to 150 and the position follows by 50.
    seenParent_ = p;
    if (shift != Vec2(0)) {
      const Vec3 lp = GetLocalPosition();
      SetLocalPosition({lp.x + shift.x, lp.y + shift.y, lp.z});
    }
  }
  const Rect r = GetRect();
  const bool sizeChanged = r.Size() != seenSize_;
  // Stored before children and listeners run, so a listener that comes back into Refresh does not
  // report the same size again.
  seenSize_ = r.Size();
  // Children go first, so listeners find the rectangles below already settled. The walk happens
  // even when nothing changed here.
  RefreshChildren();
  if (sizeChanged) {
    if (GameObject* go = GetGameObject()) {
      // Copy first: a listener may add or remove components.
      std::vector<RectSizeListener*> listeners;
      for (Component* c : go->Components())
        if (auto* l = dynamic_cast<RectSizeListener*>(c); l && !c->IsDestroying()) listeners.push_back(l);
      for (RectSizeListener* l : listeners) l->OnRectSizeChanged();
    }
    onRectSizeChanged.Invoke();
  }
}

void RectTransform::RefreshChildren() {
  for (int i = 0; i < GetChildCount(); ++i)
    if (auto* c = dynamic_cast<RectTransform*>(GetChild(i))) c->Refresh();
}

void RectTransform::OnParentChanged() {
  // Set before anything else, as ParentRect and through it EnsureAuthored depend on it.
  parentRect_ = dynamic_cast<RectTransform*>(GetParent());
  EnsureAuthored();
  // The world placement was kept (or the local values were): base the
  // anchored position on the new parent from here on.
  seenParent_ = ParentRect();
  Refresh();
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = GetRect();
  return {Vec3(r.XMin(), r.YMin(), 0), Vec3(r.XMin(), r.YMax(), 0), Vec3(r.XMax(), r.YMax(), 0),
          Vec3(r.XMax(), r.YMin(), 0)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  for (Vec3& v : c) v = TransformPoint(v);
  return c;
}

bool RectTransform::ScreenPointToWorldPoint(Vec2 screen, const CameraView* camera, Vec3& world) const {
  const Vec3 origin = GetPosition();
  const Vec3 normal = glm::normalize(TransformDirection(Vec3(0, 0, 1)));
  Ray ray;
  if (camera) {
    ray = camera->ScreenPointToRay(screen, UIScreenSize());
  } else {
    ray.origin = Vec3(screen.x, screen.y, -1000.0f);
    ray.direction = Vec3(0, 0, 1);
  }
  const float denom = glm::dot(ray.direction, normal);
  if (std::fabs(denom) < 1e-6f) return false;
  // t has no lower bound, so a plane behind the ray's start is hit too, and the overlay ray's
  // start depth does not affect the point found.
  const float t = glm::dot(origin - ray.origin, normal) / denom;
  world = ray.GetPoint(t);
  return true;
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, const CameraView* camera, Vec2& local) const {
  Vec3 w;
  if (!ScreenPointToWorldPoint(screen, camera, w)) return false;
  const Vec3 l = InverseTransformPoint(w);
  local = {l.x, l.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen, const CameraView* camera) const {
  Vec2 l;
  if (!ScreenPointToLocalPoint(screen, camera, l)) return false;
  const Rect r = GetRect();
  // Tested in local space, so the rectangle's rotation is already undone; all four edges count as
  // inside.
  return l.x >= r.XMin() && l.x <= r.XMax() && l.y >= r.YMin() && l.y <= r.YMax();
}

namespace {
CameraView ViewOf(const Camera& c) {
  CameraView v = c.Settings();
  if (const Transform* t = c.GetTransform()) {
    v.position = t->GetPosition();
    v.rotation = t->GetRotation();
  }
  return v;
}
}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen,
                                                              const Camera* camera, Vec2& local) {
  if (!rect) return false;
  if (!camera) return rect->ScreenPointToLocalPoint(screen, nullptr, local);
  const CameraView v = ViewOf(*camera);
  return rect->ScreenPointToLocalPoint(screen, &v, local);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen,
                                                              const Camera* camera, Vec3& world) {
  if (!rect) return false;
  if (!camera) return rect->ScreenPointToWorldPoint(screen, nullptr, world);
  const CameraView v = ViewOf(*camera);
  return rect->ScreenPointToWorldPoint(screen, &v, world);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* camera) {
  if (!rect) return false;
  if (!camera) return rect->ContainsScreenPoint(screen, nullptr);
  const CameraView v = ViewOf(*camera);
  return rect->ContainsScreenPoint(screen, &v);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vec3& world) {
  if (!camera) return {world.x, world.y};
  // This has to be the screen size that ScreenPointToWorldPoint uses for its ray, or points
  // converted back and forth would not agree.
  const Vec3 s = ViewOf(*camera).WorldToScreenPoint(world, UIScreenSize());
  return {s.x, s.y};
}

}  // namespace eng
