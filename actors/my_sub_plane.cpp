/*
 * Places, fades and fires the options that fly with the plane. Their position is a sum: the holder
 * trails the plane in world space, an option sits under it at a blend of its two slots, and its
 * sprite object may be offset further while it slides in. A spawn position waits until
 * ApplySpawnPosition turns it into such an offset, which SetFocusBlend then shrinks call by call.
 * Shots leave from the sprite, and motion-bound shots and their option refer to each other, so
 * both links have to be cut when either goes.
 */
#include "actors/my_sub_plane.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/character_shooting.h"
#include "actors/my_bullet_object.h"
#include "engine/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/transform.h"
#include "stg/my_plane_object.h"

namespace qv {

namespace {
constexpr float kHiddenAlpha = 0.001f;
// Slots are kept at z 0, so blending between them moves an option in x and y alone.
eng::Vec3 Flat(eng::Vec3 v) { return {v.x, v.y, 0.0f}; }
}  // namespace

// ---- MySubPlaneBase ----

void MySubPlaneBase::Describe(eng::FieldList<MySubPlaneBase>& f) {
  f.Add("subPlaneObj", &MySubPlaneBase::subPlaneObj)
      .Add("spRenderer", &MySubPlaneBase::spRenderer)
      .Add("bulletTemplate", &MySubPlaneBase::bulletTemplate)
      .Add("bulletTemplate_slow", &MySubPlaneBase::bulletTemplate_slow);
}

eng::GameObject* MySubPlaneBase::SpriteObject() const {
  if (eng::GameObject* go = subPlaneObj.Get()) return go;
  return GetGameObject();
}

eng::Vec3 MySubPlaneBase::MuzzlePosition() const { return SpriteObject()->GetTransform()->GetPosition(); }

// Without a sprite object nothing moves: the option's own transform holds its slot, and a slide
// must not overwrite that.
void MySubPlaneBase::SetSpriteLocal(const eng::Vec3& p) {
  if (eng::GameObject* go = subPlaneObj.Get()) go->GetTransform()->SetLocalPosition(p);
}

void MySubPlaneBase::SetSpriteAlpha(float alpha) {
  eng::SpriteRenderer* r = spRenderer.Get();
  if (!r) return;
  eng::Color c = r->GetColor();
  c.a = std::clamp(alpha, 0.0f, 1.0f);
  r->SetColor(c);
  r->SetEnabled(c.a > kHiddenAlpha);
}

void MySubPlaneBase::SetFocusBlend(float blend) {
  const float t = std::clamp(blend, 0.0f, 1.0f);
  GetTransform()->SetLocalPosition(normalSlot + (focusSlot - normalSlot) * t);
  if (!isSliding) return;
  slideRemaining -= kSlideStep;
  if (slideRemaining > 0.0f) {
    SetSpriteLocal(slideOffset * std::clamp(slideRemaining, 0.0f, 1.0f));
  } else {
    // Ends on exact zeros, so rounding leaves no small offset on the sprite.
    slideRemaining = 0.0f;
    SetSpriteLocal({0.0f, 0.0f, 0.0f});
    isSliding = false;
  }
}

// Only notes the position; nothing moves until ApplySpawnPosition, and a later call before that
// replaces this one.
void MySubPlaneBase::SetSpawnPosition(const eng::Vec3& position, bool isLocal) {
  spawnPosition = position;
  spawnIsLocal = isLocal;
  spawnPending = true;
}

void MySubPlaneBase::ApplySpawnPosition() {
  if (!spawnPending) return;
  spawnPending = false;
  eng::GameObject* sprite = subPlaneObj.Get();
  if (spawnIsLocal) {
    SetSpriteLocal(spawnPosition);
    slideOffset = spawnPosition;
  } else if (sprite) {
    // Placing the sprite in world space and reading back its local position turns the point into
    // an offset from its parent. The option should already stand in its slot, as the offset is
    // measured from where it is now.
    sprite->GetTransform()->SetPosition(spawnPosition);
    slideOffset = sprite->GetTransform()->GetLocalPosition();
  } else {
    // With no sprite object to move, the slide runs its course with a zero offset.
    slideOffset = {0.0f, 0.0f, 0.0f};
  }
  slideRemaining = 1.0f;
  isSliding = true;
}

void MySubPlaneBase::SetSlotPositions(const eng::Vec3& normal, const eng::Vec3& focus) {
  normalSlot = Flat(normal);
  focusSlot = Flat(focus);
}

// Jumps to the slot of the current focus flag, without the blend that SetFocusBlend gives.
void MySubPlaneBase::SnapToSlot() { GetTransform()->SetLocalPosition(GetSlotPosition()); }

void MySubPlaneBase::ResetPosition() {
  isFocused = false;
  GetTransform()->SetLocalPosition(normalSlot);
  // A slide or a pending spawn left over would push the sprite away from its slot again on a later
  // step.
  isSliding = false;
  slideRemaining = 0.0f;
  spawnPending = false;
  SetSpriteLocal({0.0f, 0.0f, 0.0f});
}

MyBulletObject* MySubPlaneBase::TakeBullet(bool focused) {
  return MyBulletObject::Take(focused ? bulletTemplate_slow : bulletTemplate, GetGameObject()->GetName(),
                              focused ? "bulletTemplate_slow" : "bulletTemplate");
}

void MySubPlaneBase::Fire(const MyPlaneObject* plane, bool focused, float angle) {
  MyBulletObject* shot = TakeBullet(focused);
  if (!shot) return;
  // A motion-bound shot gets its option before Fire runs, and the option lists the shot so that
  // DespawnBoundShots and OnDestroy can reach it.
  if (auto* bound = dynamic_cast<MyMotionBindBullet*>(shot)) {
    bound->SetSubPlane(this);
    BindShot(bound);
  }
  shot->Fire(MuzzlePosition(), angle, plane);
  shot->Spawn();
}

void MySubPlaneBase::BindShot(MyMotionBindBullet* shot) {
  if (!shot) return;
  for (const auto& s : boundShots)
    if (s.Get() == shot) return;
  boundShots.emplace_back(shot);
}

void MySubPlaneBase::UnbindShot(MyMotionBindBullet* shot) {
  // DespawnBoundShots is walking the list and will empty it; erasing an entry now would invalidate
  // its loop.
  if (clearingShots) return;
  // Entries whose shot no longer exists are swept out along with the one asked for.
  std::erase_if(boundShots, [&](const eng::Ref<MyMotionBindBullet>& s) { return !s.Get() || s.Get() == shot; });
}

void MySubPlaneBase::DespawnBoundShots() {
  clearingShots = true;
  for (const auto& s : boundShots) {
    MyMotionBindBullet* shot = s.Get();
    // A shot that has already left play is skipped, so it is not recycled a second time.
    if (!shot || !shot->IsSpawned()) continue;
    shot->Despawn();
    shot->Recycle();
  }
  boundShots.clear();
  clearingShots = false;
}

void MySubPlaneBase::SetSortingOrder(std::int32_t order) {
  if (eng::SpriteRenderer* r = spRenderer.Get()) r->SetSortingOrder(order);
}

void MySubPlaneBase::OnDestroy() {
  // Shots still bound fly on straight.
  for (const auto& s : boundShots)
    if (MyMotionBindBullet* shot = s.Get()) shot->subPlane.Reset();
  boundShots.clear();
  eng::Behaviour::OnDestroy();
}

// ---- MySubPlaneHolder ----

void MySubPlaneHolder::Bind(MyPlaneObject* owner) {
  plane = owner;
  // Both positions start on the owner, so the first Follow sees no gap from the past.
  const eng::Vec3 p = owner ? owner->GetTransform()->GetPosition() : GetTransform()->GetPosition();
  planePosition = {p.x, p.y};
  holderPosition = planePosition;
}

void MySubPlaneHolder::Follow() {
  const MyPlaneObject* owner = plane.Get();
  if (!owner) return;
  const eng::Vec3 p = owner->GetTransform()->GetPosition();
  planePosition = {p.x, p.y};
  // The gap is taken from the stored position, not the transform, so a parent's move in between
  // does not drag the options along.
  const eng::Vec2 gap = planePosition - holderPosition;
  const float d = std::sqrt(gap.x * gap.x + gap.y * gap.y);
  if (d > 0.0f) {
    // A gap of 5 closes by 2, then 3 by 1.2; from 1.8 the steps are 0.5 until 0.3 is left, and min
    // makes the last step land on the plane instead of overshooting.
    const float move = std::min(d, d > kFarGap ? d / kFarDivisor : kNearStep);
    holderPosition += gap / d * move;
  }
  GetTransform()->SetPosition({holderPosition.x, holderPosition.y, 0.0f});
}

void MySubPlaneHolder::ResetPosition() {
  GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  const eng::Vec3 p = GetTransform()->GetPosition();
  holderPosition = {p.x, p.y};
  planePosition = holderPosition;
}

// ---- layouts ----

void SubPlanePosInfo::Describe(eng::FieldList<SubPlanePosInfo>& f) {
  f.Add("pos_normal", &SubPlanePosInfo::pos_normal).Add("pos_focus", &SubPlanePosInfo::pos_focus);
}

void MySubPlanePosInfo::Describe(eng::FieldList<MySubPlanePosInfo>& f) {
  f.Add("posInfos", &MySubPlanePosInfo::posInfos);
}

// ---- the characters' options ----

void MySubPlaneSpinning::Describe(eng::FieldList<MySubPlaneSpinning>& f) {
  f.Base<MySubPlaneBase>().Add("rotator_subplane_ball", &MySubPlaneSpinning::rotator_subplane_ball);
}

// An option of another class, or one without a rotator, leaves this one's angle as it is.
void MySubPlaneSpinning::SyncAnimationFrom(const MySubPlaneBase* other) {
  const auto* first = dynamic_cast<const MySubPlaneSpinning*>(other);
  const Rotator* from = first ? first->rotator_subplane_ball.Get() : nullptr;
  if (Rotator* to = rotator_subplane_ball.Get(); to && from) to->SetAngle(from->GetAngle());
}

void MySubPlanePulsing::Describe(eng::FieldList<MySubPlanePulsing>& f) {
  f.Base<MySubPlaneBase>().Add("scaleTweener", &MySubPlanePulsing::scaleTweener);
}

void MySubPlanePulsing::SyncAnimationFrom(const MySubPlaneBase* other) {
  const auto* first = dynamic_cast<const MySubPlanePulsing*>(other);
  const ScaleTweener* from = first ? first->scaleTweener.Get() : nullptr;
  if (ScaleTweener* to = scaleTweener.Get(); to && from) to->SetPhase(from->GetPhase());
}

void MySubPlane_Velda::SetFocusBlend(float blend) {
  SetSpriteAlpha(1.0f - std::clamp(blend, 0.0f, 1.0f));
  MySubPlaneBase::SetFocusBlend(blend);
}

void MySubPlane_Pirell::Fire(const MyPlaneObject* plane, bool focused, float angle) {
  for (float a : CharacterShooting::OptionVolley(PlayerCharacter::Pirell, angle, focused))
    MySubPlaneBase::Fire(plane, focused, a);
}

void MySubPlane_Wenla::Describe(eng::FieldList<MySubPlane_Wenla>& f) {
  f.Base<MySubPlanePulsing>()
      .Add("sprite_fast", &MySubPlane_Wenla::sprite_fast)
      .Add("sprite_slow", &MySubPlane_Wenla::sprite_slow);
}

void MySubPlane_Wenla::Fire(const MyPlaneObject* plane, bool focused, float angle) {
  for (float a : CharacterShooting::OptionVolley(PlayerCharacter::Wenla, angle, focused))
    MySubPlaneBase::Fire(plane, focused, a);
}

void MySubPlane_Wenla::SetFocusBlend(float blend) {
  MySubPlaneBase::SetFocusBlend(blend);
  // Follows the focus flag, not the blend, so the sprite swaps at once while the position still
  // glides. The comparison limits the switch to real changes.
  if (showsSlowSprite != isFocused) ShowSprite(isFocused);
}

void MySubPlane_Wenla::ShowSprite(bool slow) {
  showsSlowSprite = slow;
  if (eng::SpriteRenderer* r = sprite_slow.Get()) r->SetEnabled(slow);
  if (eng::SpriteRenderer* r = sprite_fast.Get()) r->SetEnabled(!slow);
}

void MySubPlane_Velda_Slow::Describe(eng::FieldList<MySubPlane_Velda_Slow>& f) {
  f.Add("subPlaneObj", &MySubPlane_Velda_Slow::subPlaneObj)
      .Add("bulletTemplate", &MySubPlane_Velda_Slow::bulletTemplate)
      .Add("shootDir", &MySubPlane_Velda_Slow::shootDir);
}

void MySubPlane_Velda_Slow::FirePair(const MyPlaneObject* plane) {
  const eng::GameObject* muzzle = subPlaneObj.Get() ? subPlaneObj.Get() : GetGameObject();
  const eng::Vec3 at = muzzle->GetTransform()->GetPosition();
  for (float a : {shootDir - kPairSpread, shootDir + kPairSpread}) {
    MyBulletObject* shot = MyBulletObject::Take(bulletTemplate, GetGameObject()->GetName(), "bulletTemplate");
    // Both needles use one template, so after a failed take the second is not tried. With the
    // default shootDir they go at -93 and -87.
    if (!shot) return;
    shot->Fire(at, a, plane);
    shot->Spawn();
  }
}

// ---- Velda's companion ----

void MySubPlane_Velda_Brontel::Describe(eng::FieldList<MySubPlane_Velda_Brontel>& f) {
  f.Add("spRenderer", &MySubPlane_Velda_Brontel::spRenderer).Add("anim", &MySubPlane_Velda_Brontel::anim);
}

void MySubPlane_Velda_Brontel::UpdateFocus(bool focused, float blend) {
  isFocused = focused;
  const float b = std::clamp(blend, 0.0f, 1.0f);
  // Blend 0 puts it 22 below and hidden, 0.5 puts it 11 below at half alpha, 1 puts it at the
  // plane in full.
  GetTransform()->SetLocalPosition({0.0f, kDrop * b - kDrop, 0.0f});
  if (eng::SpriteRenderer* r = spRenderer.Get()) {
    eng::Color c = r->GetColor();
    c.a = b;
    r->SetColor(c);
    r->SetEnabled(b > kHiddenAlpha);
  }
}

void MySubPlane_Velda_Brontel::SetMoveAnimState(MoveAnimState state) {
  if (state == moveAnimState) return;
  moveAnimState = state;
  // Its clips have no reversal states: the plane's table without them.
  PlayMoveAnim(anim.Get(), state, false);
}

}  // namespace qv
