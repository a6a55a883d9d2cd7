/*
 * Carries an object through its pooled lives and keeps its bonds straight: the child set it sits
 * in, the stage it joined and its flight. A flight is a record in the controller's list, found by
 * objIndex, that counts steps and moves the object in place of its own ticks, so the counters and
 * hit shape here may lag behind. Hit tests therefore settle the flight first, and a despawn lands
 * it before anything else. Child links run both ways, so whichever side goes first clears the
 * other's pointer.
 */
#include "stg/base_object.h"

#include <algorithm>

#include "engine/compact_slots.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "stg/sorting_order_counter.h"
#include "stg/stage_registry.h"
#include "stg/stg_materials.h"
#include "stg/stg_math.h"

namespace qv {

// Does nothing more after OnDestroy, which has already cut the same links; it covers an object
// deleted without that call.
BaseObject::~BaseObject() {
  if (childOf_) childOf_->UnlinkChild(this);
  ReleaseChildren();
}

// The flag is set first, so a hook that calls back in returns at once. The renderer and shapes are
// looked up between the two hooks: OnPreInitialize cannot use them yet, OnInitialized can.
void BaseObject::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  OnPreInitialize();
  spriteRenderer_ = FindSpriteRenderer();
  stgCollider_ = FindCollider();
  boundingBox_ = GetComponent<STGBoundingBox>();
  if (stgCollider_) stgCollider_->Init(this, GetTransform());
  if (boundingBox_) boundingBox_->SaveOriginalShape();
  OnInitialized();
}

STGCollider* BaseObject::FindCollider() { return GetComponent<STGCollider>(); }

eng::SpriteRenderer* BaseObject::FindSpriteRenderer() { return GetComponent<eng::SpriteRenderer>(); }

// Flag, frame time and serial are set before OnSpawn, so the hook sees the new life. A second call
// without a Despawn between takes no new serial.
void BaseObject::Spawn() {
  if (spawned_) return;
  spawned_ = true;
  frameTime = 0;
  spawnSerial_ = NextSpawnSerial();
  OnSpawn();
  // Objects spawned during the collision pass, or by a task, are tested
  // before the next refresh: not at their previous pooled life's place.
  UpdateCollider();
}

void BaseObject::Despawn() {
  if (!spawned_) return;
  // Must come before OnDespawn: the flight is found through objIndex, which unregistering gives
  // up.
  Land();
  spawned_ = false;
  OnDespawn();
  if (BaseObject* p = parent.Get()) p->RemoveChild(this);
  parent.Reset();
  // With a count of 0 the set may still hold blank slots, which must not stay for the next life.
  if (childCount_ > 0 || !children_.empty()) ReleaseChildren();
}

// The children stay spawned and go on without a parent.
void BaseObject::ReleaseChildren() {
  for (BaseObject* child : children_) {
    if (!child) continue;
    // The parent reference is written separately from the child set, so it may name another object
    // by now; only a reference to this one is dropped.
    if (child->parent.Get() == this) child->parent.Reset();
    child->childOf_ = nullptr;
    child->childSlot_ = -1;
  }
  children_.clear();
  childCount_ = 0;
}

void BaseObject::DespawnChildren() {
  if (childCount_ == 0) {
    children_.clear();
    return;
  }
  // Makes RemoveChild do nothing and keeps AddChild from tidying, so the slots stay put during the
  // walk. A child added by a hook lands at the end and is reached by the same loop, which reads
  // the size anew each turn.
  clearingChildren_ = true;
  // Indexed: despawn and recycle hooks may add children or destroy objects.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    BaseObject* child = children_[i];
    if (!child) continue;
    child->Despawn();
    // The child may have been unlinked (destroyed at once) by its own hooks.
    if (children_[i] == child) child->Recycle();
  }
  clearingChildren_ = false;
  // RemoveChild was ignored during the walk, so the links of the children still in the set are cut
  // here.
  for (BaseObject* child : children_) {
    if (!child) continue;
    child->childOf_ = nullptr;
    child->childSlot_ = -1;
  }
  children_.clear();
  childCount_ = 0;
}

// The flag goes up before the engine call, so repeated calls ask for one destruction and Tick
// skips the object from here on.
void BaseObject::DestroySelf() {
  if (destroyed_) return;
  destroyed_ = true;
  eng::Destroy(GetGameObject());
}

void BaseObject::OnDestroy() {
  destroyed_ = true;
  // Nothing reads a destroyed object again: its flight ends without being
  // taken back, and a transform that goes too is not even told.
  if (flying_) {
    (*flights)[std::size_t(objIndex)].left = -1;
    flying_ = false;
    eng::Transform* t = GetTransform();
    if (t && !t->IsDestroying()) t->StopDrive();
  }
  // Runs once the flight's record is closed, because unregistering gives up the index that finds
  // it.
  OnDestroyed();
  if (objIndex != -1)
    eng::Log::Error(
        "BaseObject: '{0}' is destroyed while still registered at {1}; its class must unregister in OnDestroyed",
        GetGameObject() ? GetGameObject()->GetName() : std::string("?"), objIndex);
  // Nothing may keep a pointer to an object that is gone.
  if (childOf_) childOf_->UnlinkChild(this);
  ReleaseChildren();
}

// Changes only the set, not the child's parent reference. Null, the object itself and a child
// already in this set are ignored.
void BaseObject::AddChild(BaseObject* child) {
  if (!child || child == this || child->childOf_ == this) return;
  if (child->childOf_) child->childOf_->UnlinkChild(child);
  // Tidying moves slots, so it comes before the new slot number is taken and never during
  // DespawnChildren, which walks by index.
  if (!clearingChildren_) TidyChildren();
  child->childOf_ = this;
  child->childSlot_ = static_cast<std::int32_t>(children_.size());
  children_.push_back(child);
  ++childCount_;
}

void BaseObject::RemoveChild(BaseObject* child) {
  if (clearingChildren_ || !child || child->childOf_ != this) return;
  UnlinkChild(child);
}

// Needs a child that sits in this set, since its slot is used unchecked. Unlike RemoveChild it
// also works during DespawnChildren, because a destroyed child's pointer cannot wait.
void BaseObject::UnlinkChild(BaseObject* child) {
  children_[static_cast<std::size_t>(child->childSlot_)] = nullptr;
  child->childOf_ = nullptr;
  child->childSlot_ = -1;
  --childCount_;
  // Only blanked: code walking GetChildren() may be despawning them one by one.
}

// Drops the empty slots once they make up most of the set, keeping order.
void BaseObject::TidyChildren() {
  if (childCount_ == 0) {
    children_.clear();
    return;
  }
  const std::size_t blanks = children_.size() - static_cast<std::size_t>(childCount_);
  // With 30 slots and 10 children, 20 are blank and 40 >= 30, so the set is packed. With 100 slots
  // and 80 children, 20 are blank but 40 < 100, so it is left.
  if (blanks < 16 || blanks * 2 < children_.size()) return;
  // Every child has to learn its new slot, or UnlinkChild would blank somebody else's.
  eng::CompactSlots(children_, [](BaseObject* child, std::int32_t slot) { child->childSlot_ = slot; });
}

// Without a usable shape the bound is Always, so a walk does not rule the object out by distance
// and leaves the answer to its hit test.
HitBound BaseObject::CurrentHitBound() const {
  Settle();
  if (!HitTestsUseCollider() || !stgCollider_) return HitBound::Always();
  return stgCollider_->Bound();
}

void BaseObject::UpdateCollider() {
  if (stgCollider_) stgCollider_->UpdateWorldShape();
}

bool BaseObject::HitTest(const STGCollider* other) const {
  if (IsCollisionDisabled()) return false;
  return HitTestRaw(other);
}

bool BaseObject::HitTestRaw(const STGCollider* other) const {
  Settle();
  if (!stgCollider_ || !other) return false;
  return stgCollider_->Overlaps(other);
}

bool BaseObject::HitTestCircle(eng::Vec2 point, float radius) const {
  if (IsCollisionDisabled()) return false;
  return HitTestCircleRaw(point, radius);
}

bool BaseObject::HitTestCircleRaw(eng::Vec2 point, float radius) const {
  Settle();
  if (!stgCollider_) return false;
  return stgCollider_->OverlapsCircle(point, radius);
}

bool BaseObject::HitTestBox(const OBB& box) const {
  Settle();
  if (IsCollisionDisabled() || !stgCollider_) return false;
  return stgCollider_->OverlapsOBB(box);
}

// The other object's flag is checked here and this one's inside HitTest. GetCollider settles the
// other's flight, so both shapes are current.
bool BaseObject::HitTestObject(const BaseObject* other) const {
  if (!other || other->IsCollisionDisabled()) return false;
  return HitTest(other->GetCollider());
}

bool BaseObject::IsInScreenWithMargin(float marginX, float marginY) const {
  if (boundingBox_) return boundingBox_->IsInScreen(marginX, marginY);
  return StgMath::IsInPlayfieldWithMargin(GetTransform()->GetPosition(), marginX, marginY);
}

float BaseObject::GetFacingAngle() const {
  const eng::Vec3 up = GetTransform()->GetRotation() * eng::Vec3(0.0f, 1.0f, 0.0f);
  return StgMath::DirectionToAngle({up.x, up.y});
}

// ---- sprite ----

eng::SpriteRenderer* BaseObject::GetSpriteRenderer() const { return spriteRenderer_.Get(); }

void BaseObject::SetVisible(bool visible) {
  if (auto* r = GetSpriteRenderer()) r->SetEnabled(visible);
}

// A flight may have planned on the colour drawn: it lands first.
void BaseObject::SetColor(const eng::Color& color) {
  Land();
  if (auto* r = GetSpriteRenderer()) r->SetColor(color);
}

eng::Color BaseObject::GetColor() const {
  auto* r = GetSpriteRenderer();
  return r ? r->GetColor() : eng::Color::White();
}

void BaseObject::SetAlpha(float alpha) {
  Land();
  if (auto* r = GetSpriteRenderer()) r->SetColor(r->GetColor().WithAlpha(std::clamp(alpha, 0.0f, 1.0f)));
}

float BaseObject::GetAlpha() const {
  auto* r = GetSpriteRenderer();
  return r ? r->GetColor().a : 1.0f;
}

void BaseObject::SetAdditive(bool additive) { ApplyBlendMaterial(GetSpriteRenderer(), additive); }

void BaseObject::ApplyBlendMaterial(eng::SpriteRenderer* renderer, bool additive) {
  if (renderer) renderer->SetSharedMaterial(StgMaterials::Get(additive));
}

void BaseObject::SetSortingLayer(std::string_view layer) {
  if (auto* r = GetSpriteRenderer()) r->SetSortingLayerName(layer);
}

std::string BaseObject::GetSortingLayer() const {
  auto* r = GetSpriteRenderer();
  return r ? r->GetSortingLayerName() : std::string();
}

void BaseObject::SetSortingOrder(std::int32_t order) {
  if (auto* r = GetSpriteRenderer()) r->SetSortingOrder(order);
}

std::int32_t BaseObject::GetSortingOrder() const {
  auto* r = GetSpriteRenderer();
  return r ? r->GetSortingOrder() : 0;
}

// Sets the scale instead of negating it, so repeating a call changes nothing; an x scale of 2
// becomes 1 or -1.
void BaseObject::SetFlipX(bool flip) {
  auto* r = GetSpriteRenderer();
  if (!r) return;
  eng::Transform* t = r->GetTransform();
  eng::Vec3 scale = t->GetLocalScale();
  scale.x = flip ? -1.0f : 1.0f;
  t->SetLocalScale(scale);
}

std::shared_ptr<eng::Sprite> BaseObject::GetSprite() const {
  auto* r = GetSpriteRenderer();
  return r ? r->GetSprite() : nullptr;
}

void BaseObject::SetSprite(std::shared_ptr<eng::Sprite> sprite) {
  if (auto* r = GetSpriteRenderer()) r->SetSprite(std::move(sprite));
}

// ---- two-factor alpha ----

void BaseObject_MultiAlpha::OnInitialized() {
  if (auto* r = GetSpriteRenderer()) primaryAlpha = r->GetColor().a;
}

// A colour alpha of 0.8 with a second factor of 0.5 is drawn at 0.4, and GetAlpha, which reads the
// renderer, then gives 0.4 and not 0.8.
void BaseObject_MultiAlpha::SetColor(const eng::Color& color) {
  auto* r = GetSpriteRenderer();
  if (!r) return;
  primaryAlpha = color.a;
  r->SetColor(color.WithAlpha(color.a * secondaryAlpha_));
}

void BaseObject_MultiAlpha::SetAlpha(float alpha) {
  primaryAlpha = std::clamp(alpha, 0.0f, 1.0f);
  ApplyAlpha();
}

void BaseObject_MultiAlpha::SetSecondaryAlpha(float alpha) {
  secondaryAlpha_ = std::clamp(alpha, 0.0f, 1.0f);
  ApplyAlpha();
}

// Works from the two factors and not from the alpha drawn, so repeated calls do not fade the
// sprite further.
void BaseObject_MultiAlpha::ApplyAlpha() {
  if (auto* r = GetSpriteRenderer()) r->SetColor(r->GetColor().WithAlpha(primaryAlpha * secondaryAlpha_));
}

// ---- draw order ----

std::int32_t SortingOrderCounter::NextOrderFor(const BaseObject* obj) {
  return obj ? NextOrder(obj->GetSortingLayer()) : 0;
}

ObjController* BaseObject::JoinStage() {
  joinedStage_ = StageRegistry::Running();
  StageRegistry* stage = joinedStage_.Get();
  return stage ? &stage->objController : nullptr;
}

// Forgetting the stage makes a second call return null, so a class may unregister in both
// OnDespawn and OnDestroyed.
ObjController* BaseObject::LeaveStage() {
  StageRegistry* stage = joinedStage_.Get();
  joinedStage_.Reset();
  return stage ? &stage->objController : nullptr;
}

// ---- plain flight ----

// Only what a repeated step cannot change is checked here; the derived class
// vouches for the step itself.
bool BaseObject::TakeOff() {
  // The record sits in the list's slot for this object, so an unregistered object cannot fly.
  if (!flights || flying_ || !spawned_ || objIndex < 0) return false;
  Flight f;
  if (!PlanFlight(f)) return false;
  eng::Transform* t = GetTransform();
  if (!t || t->GetChildCount() > 0 || !t->PlainPlacement()) return false;
  // Its moves are told to its renderer alone, which the flight writes for.
  eng::SpriteRenderer* r = GetSpriteRenderer();
  const bool heard = r && r->HearsTransform();
  if (t->GetListener() && !heard) return false;
  if (heard && r->Batch()) {
    f.batch = r->Batch();
    f.member = r->BatchMember();
  }
  if (stgCollider_) {
    // A flight brings the shape up to date by position alone, so a shape that depends on anything
    // else keeps the object on the ground.
    if (!stgCollider_->FollowsPositionOnly(this)) return false;
    f.reach = stgCollider_->Bound().reach;
    f.bounded = hitBounds != nullptr;
    f.shaped = true;
  }
  const eng::Vec3 p = t->GetLocalPosition();
  f.x = p.x, f.y = p.y, f.z = p.z;
  // Until this succeeds only the local record is filled, so a refusal leaves the list's flight as
  // it was.
  if (!t->StartDrive(this, f.turned)) return false;
  (*flights)[std::size_t(objIndex)] = f;
  flightMark_ = f.left;
  flying_ = true;
  return true;
}

// Adds the steps flown since the last call. With a mark of 60 and 45 steps left, 15 go to
// frameTime and to the derived class, and the mark becomes 45; an immediate second call adds
// nothing.
void BaseObject::SettleFlight() {
  Flight& f = (*flights)[std::size_t(objIndex)];
  if (const std::int32_t flown = flightMark_ - f.left) {
    frameTime += flown;
    FlightSettled(flown);
    flightMark_ = f.left;
  }
  if (f.shapeBehind) {
    f.shapeBehind = false;
    stgCollider_->PlaceCircleAt({f.x, f.y});
  }
}

void BaseObject::EndFlight(bool driveEnded) {
  // Has to precede the -1 below: with a mark of 45, settling after it would count 46 steps.
  SettleFlight();
  (*flights)[std::size_t(objIndex)].left = -1;
  flying_ = false;
  // When the transform itself ended the drive there is nothing left to stop.
  if (!driveEnded)
    if (eng::Transform* t = GetTransform()) t->StopDrive();
}

// The flight moves x and y only; z stays as the transform holds it.
eng::Vec3 BaseObject::DrivenLocalPosition(const eng::Vec3& held) const {
  const Flight& f = (*flights)[std::size_t(objIndex)];
  return {f.x, f.y, held.z};
}

// The rotation a facing gets, as set through the transform's world rotation.
eng::Quat BaseObject::DrivenLocalRotation(const eng::Quat&) const {
  const float facing = (*flights)[std::size_t(objIndex)].motion.facing;
  return GetTransform()->LocalRotationFor(eng::Transform::EulerToQuat(StgMath::AngleToEuler(facing)));
}

void BaseObject::DriveEnded(eng::Transform&) { EndFlight(true); }

}  // namespace qv
