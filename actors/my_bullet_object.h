#pragma once
// The player's ordinary shots: straight shots, homing shots, shots bound to
// the option that fired them, and piercing lasers. Pooled per template by the
// bullet factory and moved once per stage step.

#include <cstdint>
#include <string_view>

#include "engine/fields.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "stg/my_bullet_object_base.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace qv {

class EnemyObject;
class MyPlaneObject;
class MySubPlaneBase;

class MyBulletObject : public MyBulletObjectBase {
 public:
  static constexpr std::int32_t kMaxAge = 600;
  static constexpr float kRedDamageScale = 1.25f;

  // ---- template fields ----
  eng::Ref<eng::SpriteRenderer> spRenderer;
  float moveSpeed = 10.0f;
  std::int32_t attack = 20;
  eng::ResourceRef<eng::ObjectTemplate> hitEffectTemplate;
  eng::Ref<eng::GameObject> hitEffectPosObj;

  // ---- run-time state ----
  float angle = -90.0f;
  // Steps during which a shot off the screen is kept.
  std::int32_t cullDelay = 5;
  float damageScale = 1.0f;

  static void Describe(eng::FieldList<MyBulletObject>& f);

  // Places the shot and takes the plane's buff; the caller spawns it.
  void Fire(const eng::Vec3& position, float direction, const MyPlaneObject* plane);
  float GetDamage() const override { return damageScale * static_cast<float>(attack); }
  void OnHitPlayer() override;
  void Recycle() override;

  // A shot of the template from the factory; null, logged once per template,
  // when the template is missing or is not a player shot of this kind.
  // `owner` and `field` name what asked for it in that line; nothing is
  // built from them unless something is wrong.
  static MyBulletObject* Take(const eng::ResourceRef<eng::ObjectTemplate>& tpl, std::string_view owner,
                              std::string_view field);

  // (cos a, -sin a): angles grow clockwise, -90 is straight up.
  static eng::Vec2 Direction(float degrees);
  // The angle of a displacement in the same convention.
  static float AngleOf(eng::Vec2 d);

 protected:
  void OnInitialized() override;
  void OnDespawn() override;
  void OnUpdate() override;
  eng::SpriteRenderer* FindSpriteRenderer() override;

  virtual void Move();
  virtual float GetMoveSpeed() const { return moveSpeed; }
  void TurnSprite(float degrees);
  void SpawnHitEffect();
};

class MyAutoTraceBullet : public MyBulletObject {
 public:
  eng::Ref<EnemyObject> target;
  bool hasAcquired = false;

  static void Describe(eng::FieldList<MyAutoTraceBullet>& f) { f.Base<MyBulletObject>(); }
  // Alive and hittable, the earliest in the list winning a tie.
  EnemyObject* FindNearestEnemy() const;

 protected:
  void OnInitialized() override;
  void OnSpawn() override;
  void OnDespawn() override;
  void OnUpdate() override;
};

class MyMotionBindBullet : public MyBulletObject {
 public:
  eng::Ref<MySubPlaneBase> subPlane;
  eng::Vec3 bindOffset{0.0f, 0.0f, 0.0f};
  float lastSubPlaneAngle = 0.0f;
  float spawnSubPlaneAngle = 0.0f;

  static void Describe(eng::FieldList<MyMotionBindBullet>& f) { f.Base<MyBulletObject>(); }

  void SetSubPlane(MySubPlaneBase* owner);
  void CaptureOffset(bool alsoSpawnAngle);
  // The option forgets the shot; it flies on straight.
  void Unbind();
  eng::Vec3 ComputeBoundPosition() const;

 protected:
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;
  void Move() override;
};

class MyLaserBullet : public MyMotionBindBullet {
 public:
  std::int32_t firstHitFrame = -1;

  static void Describe(eng::FieldList<MyLaserBullet>& f) { f.Base<MyMotionBindBullet>(); }

  // Every enemy touched in the step of the first hit, none afterwards.
  bool CanHit() const override { return !(hasHit && firstHitFrame < GetFrameTime()); }
  bool IsDestroyedOnHit() const override { return false; }
  void OnHitPlayer() override;

 protected:
  void OnInitialized() override;
  void OnSpawn() override;
  float GetMoveSpeed() const override { return GetFrameTime() <= 1 ? 0.0f : moveSpeed; }
};

}  // namespace qv
