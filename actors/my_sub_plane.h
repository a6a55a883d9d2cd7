#pragma once
// The options: a trailing anchor under the plane, the options under it at the
// slots of a normal and a focus layout, blending between them as focus is
// held, and sliding in from where they appeared. Scene components, destroyed
// with the plane.

#include <cstdint>
#include <vector>

#include "effects/anim_components.h"
#include "engine/anim/animator.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "stg/my_plane_object.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace qv {

class MyBulletObject;
class MyMotionBindBullet;
class MyPlaneObject;

class MySubPlaneBase : public eng::Behaviour {
 public:
  static constexpr float kSlideStep = 0.2f;

  // ---- template fields ----
  eng::Ref<eng::GameObject> subPlaneObj;
  eng::Ref<eng::SpriteRenderer> spRenderer;
  eng::ResourceRef<eng::ObjectTemplate> bulletTemplate;
  eng::ResourceRef<eng::ObjectTemplate> bulletTemplate_slow;

  // ---- run-time state ----
  eng::Vec3 normalSlot{0.0f, 0.0f, 0.0f};
  eng::Vec3 focusSlot{0.0f, 0.0f, 0.0f};
  bool isFocused = false;
  float shotAngle = 0.0f;
  eng::Vec3 spawnPosition{0.0f, 0.0f, 0.0f};
  bool spawnIsLocal = true;
  eng::Vec3 slideOffset{0.0f, 0.0f, 0.0f};
  bool spawnPending = false;
  bool isSliding = false;
  float slideRemaining = 0.0f;
  std::vector<eng::Ref<MyMotionBindBullet>> boundShots;
  bool clearingShots = false;

  static void Describe(eng::FieldList<MySubPlaneBase>& f);

  virtual void SyncAnimationFrom(const MySubPlaneBase* other) {}
  virtual void SetFocusBlend(float blend);
  virtual void Fire(const MyPlaneObject* plane, bool focused, float angle);

  bool IsFocused() const { return isFocused; }
  void SetFocused(bool focused) { isFocused = focused; }
  void SetSpawnPosition(const eng::Vec3& position, bool isLocal);
  void ApplySpawnPosition();
  void SetSlotPositions(const eng::Vec3& normal, const eng::Vec3& focus);
  void SnapToSlot();
  eng::Vec3 GetSlotPosition() const { return isFocused ? focusSlot : normalSlot; }
  void ResetPosition();
  float GetShotAngle() const { return shotAngle; }
  void SetShotAngle(float a) { shotAngle = a; }
  void FireAtOwnAngle(const MyPlaneObject* plane, bool focused) { Fire(plane, focused, shotAngle); }
  // A shot of the focused or the normal template, or null (logged once per template).
  MyBulletObject* TakeBullet(bool focused);
  void BindShot(MyMotionBindBullet* shot);
  void UnbindShot(MyMotionBindBullet* shot);
  void DespawnBoundShots();
  void SetSortingOrder(std::int32_t order);
  // The muzzle: the sprite object, or the option itself without one.
  eng::GameObject* SpriteObject() const;
  eng::Vec3 MuzzlePosition() const;

 protected:
  void OnDestroy() override;
  void SetSpriteLocal(const eng::Vec3& p);
  // Shows the sprite at this alpha; hidden at 0.001 or less.
  void SetSpriteAlpha(float alpha);
};

// The trailing anchor the options sit under.
class MySubPlaneHolder : public eng::Behaviour {
 public:
  static constexpr float kFarGap = 2.0f;
  static constexpr float kFarDivisor = 2.5f;
  static constexpr float kNearStep = 0.5f;

  eng::Ref<MyPlaneObject> plane;
  eng::Vec2 planePosition{0.0f, 0.0f};
  eng::Vec2 holderPosition{0.0f, 0.0f};

  static void Describe(eng::FieldList<MySubPlaneHolder>&) {}

  void Bind(MyPlaneObject* owner);
  // Once per plane step: 40 % of the gap when farther than 2 units, else 0.5.
  void Follow();
  void ResetPosition();
};

// One layout: the normal and focus slots of options 1, 2, ...
struct SubPlanePosInfo {
  eng::Ref<eng::GameObject> pos_normal;
  eng::Ref<eng::GameObject> pos_focus;
  static void Describe(eng::FieldList<SubPlanePosInfo>& f);
};

class MySubPlanePosInfo : public eng::Behaviour {
 public:
  std::vector<SubPlanePosInfo> posInfos;
  static void Describe(eng::FieldList<MySubPlanePosInfo>& f);
};

// ---- the characters' options ----

// Options whose ball spins: a new one starts at the first one's angle, so
// they turn in step.
class MySubPlaneSpinning : public MySubPlaneBase {
 public:
  eng::Ref<Rotator> rotator_subplane_ball;
  static void Describe(eng::FieldList<MySubPlaneSpinning>& f);
  void SyncAnimationFrom(const MySubPlaneBase* other) override;
};

// Options that pulse: a new one takes the first one's phase.
class MySubPlanePulsing : public MySubPlaneBase {
 public:
  eng::Ref<ScaleTweener> scaleTweener;
  static void Describe(eng::FieldList<MySubPlanePulsing>& f);
  void SyncAnimationFrom(const MySubPlaneBase* other) override;
};

class MySubPlane_Velda : public MySubPlaneSpinning {
 public:
  static void Describe(eng::FieldList<MySubPlane_Velda>& f) { f.Base<MySubPlaneSpinning>(); }
  // Fades out as the focus blend rises.
  void SetFocusBlend(float blend) override;
};

class MySubPlane_Taskel : public MySubPlaneSpinning {
 public:
  static void Describe(eng::FieldList<MySubPlane_Taskel>& f) { f.Base<MySubPlaneSpinning>(); }
};

class MySubPlane_Pirell : public MySubPlanePulsing {
 public:
  static void Describe(eng::FieldList<MySubPlane_Pirell>& f) { f.Base<MySubPlanePulsing>(); }
  // Two close shots focused, three spread unfocused.
  void Fire(const MyPlaneObject* plane, bool focused, float angle) override;
};

class MySubPlane_Wenla : public MySubPlanePulsing {
 public:
  eng::Ref<eng::SpriteRenderer> sprite_fast;
  eng::Ref<eng::SpriteRenderer> sprite_slow;
  bool showsSlowSprite = false;

  static void Describe(eng::FieldList<MySubPlane_Wenla>& f);
  // A fan of shots around the angle.
  void Fire(const MyPlaneObject* plane, bool focused, float angle) override;
  void SetFocusBlend(float blend) override;

 protected:
  void Awake() override { ShowSprite(showsSlowSprite); }

 private:
  void ShowSprite(bool slow);
};

// Velda's focused needle shooters: not options, fixed muzzles on the plane.
class MySubPlane_Velda_Slow : public eng::Behaviour {
 public:
  static constexpr float kPairSpread = 3.0f;

  eng::Ref<eng::GameObject> subPlaneObj;
  eng::ResourceRef<eng::ObjectTemplate> bulletTemplate;
  float shootDir = -90.0f;

  static void Describe(eng::FieldList<MySubPlane_Velda_Slow>& f);
  // Two needles at shootDir - 3 and + 3.
  void FirePair(const MyPlaneObject* plane);
};

// Velda's companion: rises from below into the plane and fades in as she
// focuses, and leans with the plane's moves.
class MySubPlane_Velda_Brontel : public eng::Behaviour {
 public:
  static constexpr float kDrop = 22.0f;

  eng::Ref<eng::SpriteRenderer> spRenderer;
  eng::Ref<eng::Animator> anim;
  bool isFocused = false;
  MoveAnimState moveAnimState = MoveAnimState::Idle;

  static void Describe(eng::FieldList<MySubPlane_Velda_Brontel>& f);
  // After the options' blend: local position (0, 22b - 22) and alpha b.
  void UpdateFocus(bool focused, float blend);
  // Its own, reduced move animation; a repeated request does nothing.
  void SetMoveAnimState(MoveAnimState state);
};

}  // namespace qv
