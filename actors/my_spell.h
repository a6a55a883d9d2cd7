#pragma once
// The bomb objects. Each is a player shot that a hit never removes: while one
// lives GameContext::bombActive is set and no second bomb can be cast. The
// beam and the orb hurt through their hit shapes; the two circles reach out
// only through their growing circle, so a hit shape on their template is
// ignored (it would cancel and hurt a second time through the shape).

#include <cstdint>
#include <memory>

#include "barrage/barrage_profile.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/template.h"
#include "stg/my_bullet_object_base.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace qv {

// What a bomb shows beyond the play field: the spell darkening mask. The
// play scene installs it; without it nothing is shown.
struct BombVisuals {
  static inline void (*showSpellMask)(std::int32_t holdSteps) = nullptr;
  static void ShowSpellMask(std::int32_t holdSteps) {
    if (showSpellMask) showSpellMask(holdSteps);
  }
};

// A bomb carries the player shots' stage stamp: one cast outside play, or
// left over from an earlier stage, cancels nothing and does no damage.
class MySpellBase : public MyBulletObjectBase {
 public:
  float GetDamage() const override = 0;

  bool CanHit() const override { return true; }
  bool IsSpell() const override { return true; }
  // A bomb is never removed by a hit.
  void OnHitPlayer() override { hasHit = true; }
  void OnHitEnemy(EnemyObject*) override { hasHit = true; }
  // Erases, each into a bullet-score item, the enemy bullets its hit shape touches.
  void CancelBullets(ObjList<BulletObject>& enemyBullets) override;
  void Recycle() override;

  // Plays a profile on player-side emitters at the profile's own positions.
  void StartBarrage(const std::shared_ptr<const BarrageProfile>& profile);
  // Erases the enemy bullets inside the circle into items and hits every
  // enemy it overlaps once with the bomb's damage.
  void CircleAttack(eng::Vec2 centre, float radius);

 protected:
  MySpellBase() = default;
  void OnSpawn() override;
  void OnDespawn() override;
  void OnDestroyed() override;
  // Despawns and goes back to the pool.
  void End();
  eng::Vec2 Position2() const;
};

// Taskel's beam in front of the plane: 90 steps of wind-up, then 300 of beam.
class MySpell_Taskel_Kelvorax : public MySpellBase {
 public:
  eng::Ref<eng::GameObject> spriteRoot;
  eng::Ref<eng::SpriteRenderer> spRenderer1;
  eng::Ref<eng::SpriteRenderer> spRenderer2;
  eng::Ref<eng::SpriteRenderer> spRenderer3;
  eng::Ref<eng::GameObject> startEffObj;
  std::int32_t startDelay = 90;
  std::int32_t beamFrames = 300;
  float growX = 0.1f;
  float growY = 0.1f;
  std::int32_t beamFrame = 0;
  bool beamOn = false;
  float damage = 45.0f;

  static void Describe(eng::FieldList<MySpell_Taskel_Kelvorax>& f);
  float GetDamage() const override { return damage; }
  bool IsCollisionDisabled() const override { return !beamOn || MySpellBase::IsCollisionDisabled(); }

 protected:
  void OnSpawn() override;
  void OnDespawn() override;
  void OnUpdate() override;

 private:
  void SetBeamSprite(eng::SpriteRenderer* r, float sx, float sy, float alpha);
};

// Velda's needle circle: grows slowly around the plane, then fast to 600.
class MySpell_Velda_Quenrath : public MySpellBase {
 public:
  eng::ResourceRef<BarrageProfile> barrageProfile;
  std::int32_t lifeFrames = 230;
  float damage = 32.0f;
  float slowGrowth = 0.3f;
  float fastGrowth = 10.0f;
  float radius = 50.0f;

  static void Describe(eng::FieldList<MySpell_Velda_Quenrath>& f);
  float GetDamage() const override { return damage; }
  bool IsCollisionDisabled() const override { return true; }

 protected:
  void OnSpawn() override;
  void OnUpdate() override;
};

// Velda's orb: flies up, swelling and spinning, then bursts into a circle.
class MySpell_Velda_YingYangYu : public MySpellBase {
 public:
  eng::Ref<eng::SpriteRenderer> spRenderer;
  eng::ResourceRef<eng::ObjectTemplate> eff_start;
  eng::ResourceRef<eng::ObjectTemplate> eff_end;
  bool isReduced = false;
  float scaleSpeed = 0.0f;
  float scaleAccel = 0.0004f;
  float speed = 2.2f;
  float speedChange = -2.2f / 210.0f;
  float flightAngle = -90.0f;
  float spinAngle = -90.0f;
  float spinSpeed = -3.0f;
  float damage = 40.0f;
  float scale = 0.0f;
  std::int32_t explodeFrames = 25;
  float explodeGrowth = 14.0f;
  float explodeRadius = 5.0f;
  std::int32_t explodeFrame = 0;
  bool hasExploded = false;

  static constexpr std::int32_t kFlightFrames = 260;

  static void Describe(eng::FieldList<MySpell_Velda_YingYangYu>& f);
  float GetDamage() const override { return damage; }
  bool IsCollisionDisabled() const override { return hasExploded || MySpellBase::IsCollisionDisabled(); }
  void Launch(eng::Vec2 position, float angle, bool reduced);

 protected:
  void OnSpawn() override;
  void OnUpdate() override;

 private:
  void ApplyScale();
  void SpawnEffect(const eng::ResourceRef<eng::ObjectTemplate>& tpl, float size);
};

// Pirell's circle: grows where it was cast and strikes from step 120.
class MySpell_Pirell : public MySpellBase {
 public:
  eng::ResourceRef<BarrageProfile> barrageProfile;
  std::int32_t lifeFrames = 240;
  float damage = 36.0f;
  bool isAttacking = false;
  float slowGrowth = 0.1f;
  float fastGrowth = 20.0f;
  float radius = 4.0f;

  static constexpr std::int32_t kAttackFrame = 120;

  static void Describe(eng::FieldList<MySpell_Pirell>& f);
  float GetDamage() const override { return damage; }
  bool IsCollisionDisabled() const override { return true; }
  void SetPosition(eng::Vec2 position);

 protected:
  void OnSpawn() override;
  void OnUpdate() override;
};

}  // namespace qv
