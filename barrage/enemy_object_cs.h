#pragma once
// Ordinary enemies. EnemyCommonBase gives an enemy hit points, a death with
// its events, drops, effect and sound, and its move animation.
// EnemyObject_CS is the stage's data-driven enemy: fired by an emitter, it
// plays that emitter's bullet record (life, colour, scale, motion, events),
// starts the emitters bound to the firing emitter as its own, and runs the
// record's death events when it dies.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "barrage/barrage_template.h"
#include "barrage/bullet_record_state.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/template.h"
#include "stg/enemy_object.h"

namespace eng {
class Animator;
class SpriteRenderer;
}  // namespace eng

namespace qv {

class ValueChanger;

enum class EnemyAnimState : std::int32_t { Normal = 0, MoveRight = 1, MoveLeft = 2 };
enum class EndEffectColor : std::int32_t { None = 0, Red = 1, Blue = 2, Green = 3, Yellow = 4 };

struct EndEffectInfo {
  TemplatePath eff;  // the death effect's template; empty for none
  EndEffectColor colorType = EndEffectColor::None;
  eng::Color GetColor() const;
  static void Describe(eng::FieldList<EndEffectInfo>& f);
};

class EnemyAnimationComponent : public eng::Behaviour {
 public:
  eng::Ref<eng::SpriteRenderer> spRenderer;
  eng::Ref<eng::Animator> anim;
  EndEffectInfo eff_end;
  EnemyAnimState animState = EnemyAnimState::Normal;

  // Moving left plays the right-hand animation mirrored.
  void SetAnimState(EnemyAnimState state);
  void PlayEndEffect();
  static void Describe(eng::FieldList<EnemyAnimationComponent>& f);

 private:
  std::shared_ptr<const eng::ObjectTemplate> effTemplate_;
  bool effLoaded_ = false;
};

// A death-event component on an enemy template or one of its children.
class EnemyDeadEvent : public eng::Behaviour {
 public:
  virtual void OnEnemyDead() {}
};

// Clears enemy bullets in a circle growing from where it sits.
class EDE_DestroyBullet : public EnemyDeadEvent {
 public:
  float startRadius = 2.0f;
  float radiusSpeed = 16.0f;
  std::int32_t lifeTime = 6;
  bool dropScore = false;
  bool forceDestroy = false;
  void OnEnemyDead() override;
  static void Describe(eng::FieldList<EDE_DestroyBullet>& f);
};

class EnemyCommonBase : public EnemyObject {
 public:
  eng::Ref<EnemyAnimationComponent> animComponent;
  std::vector<eng::Ref<EnemyDeadEvent>> deadEvents;
  std::int32_t maxHP = 0;
  float hp = 0.0f;

  void TakeDamage(const DamageInfo& info) override;
  bool IsAlive() const override { return hp > 0.0f; }
  void Kill(bool dropItems, bool fireEvents) override;
  virtual void UpdateMoveAnimation(eng::Vec2 velocity);
  // Events, drops, effect and sound, then back to the pool. An enemy that is
  // no longer spawned is left alone, so one killed twice in a step dies once.
  virtual void Die(bool shotDown, bool dropItems, bool fireEvents);
  virtual void FireDeadEvents();

  void SetMaxHP(std::int32_t value) {
    maxHP = value;
    hp = static_cast<float>(value);
  }
  void PlayDeathEffect();
  void Recycle() override;

 protected:
  EnemyCommonBase() = default;
  void OnPreInitialize() override;
  void OnSpawn() override;
  eng::SpriteRenderer* FindSpriteRenderer() override;
};

class EnemyObject_CS : public EnemyCommonBase, public BulletRecordState {
 public:
  EnemyObject_CS() = default;

  bool unableGetDamageBeforeShoot = false;
  std::int32_t enemyFrame = 0;
  bool ownEmitterFired = false;

  // Called by the firing emitter after linking the enemy as its child and
  // before Spawn. bindSource is the firing emitter's template: its bound
  // children start as this enemy's emitters when it spawns.
  void Setup(std::int32_t emitterIndex, std::shared_ptr<BulletRuntimeData> data, float x, float y, float direction,
             std::shared_ptr<const EmitterTemplate> bindSource, bool followOwner, std::int32_t emitterFrame);
  void OnOwnEmitterFired() { ownEmitterFired = true; }
  // The object the firing emitter belongs to.
  BaseObject* GetParentObject() const;

  bool IsCollisionDisabled() const override { return ignoreHit || EnemyCommonBase::IsCollisionDisabled(); }
  float GetMoveDirection() const override;
  float GetFacingAngle() const override { return facingAngle; }
  void TakeDamage(const DamageInfo& info) override;
  void Die(bool shotDown, bool dropItems, bool fireEvents) override;
  void FireDeadEvents() override;

  void ApplyColor();
  void ApplyLayer(bool newOrder);
  void SetScale(float x, float y);
  void SetScaleX(float x);
  void SetScaleY(float y);

  // ---- events ----
  void RunEvents(std::int32_t frame);
  void ExecuteAction(const BulletEventResultTemplate& r, std::int32_t group);

 protected:
  void OnSpawn() override;
  void OnDespawn() override;
  void OnUpdate() override;

 private:
  void ReadData(const BulletRuntimeData& d);
  void ReadDrops(const BulletRuntimeData& d);
  void CaptureParentOffset(bool atSpawn);
  void SpawnEmitters();
  eng::Vec2 ComputeMotion();
  void RotateTo(float facing);
  void RunDeathActions();
  BaseObject* AncestorAt(std::int32_t offset);
  void CancelTreeBullets(BaseObject* root, bool dropScore, bool force);
  void KillSubEnemies(BaseObject* root, bool dropItems);
};

}  // namespace qv
