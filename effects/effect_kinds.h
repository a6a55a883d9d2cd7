#pragma once
// The ordinary effect kinds of the play field. Each lives on an effect
// template, animates once per stage step by its frameTime and ends itself;
// every random draw comes from EffectRandom. None of them owns or waits on a
// gameplay object: the objects they follow unbind them when they go.

#include <cstdint>
#include <functional>
#include <vector>

#include "effects/effect_common.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/particle_types.h"
#include "engine/math_types.h"
#include "engine/render/sprite_ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "stg/item_types.h"

namespace qv {

// The star-gauge buff of the live plane, as the effects see it.
struct StarBuffState {
  StarBuffType type = StarBuffType::None;
  float progress = 0.0f;  // elapsed over duration
};
// Installed by the plane's side; unset, every buff reads as None.
struct StarBuffProbe {
  static inline std::function<StarBuffState()> query;
  static StarBuffState Read() { return query ? query() : StarBuffState{}; }
};

// Light before a stage boss appears: the root shows, then the trigger object
// at the boss's frame, and the root goes 30 steps later.
class BossSpawnEffect : public EffectCommon {
 public:
  eng::Ref<eng::GameObject> root;
  eng::Ref<eng::GameObject> triggerShowObj;
  std::int32_t triggerSpawnBossFrame = 60;
  static void Describe(eng::FieldList<BossSpawnEffect>& f);

 protected:
  void OnInitialized() override;
  void OnSpawn() override;
  void OnUpdate() override;
  void OnDespawn() override;

 private:
  std::int32_t life_ = 0;
};

// The circles of a player death that invert the colours behind them.
class ColorInverseCircleEffect : public EffectCommon {
 public:
  eng::Ref<eng::SpriteRenderer> circle_start;
  std::vector<eng::Ref<eng::SpriteRenderer>> circles_around;
  eng::Ref<eng::SpriteRenderer> circle_end;
  std::int32_t lifeTime = 60;
  std::int32_t scaleSpeed = 1;
  std::int32_t aroundStartTime = 10;
  std::int32_t endStartTime = 20;
  float maxScale = 8.0f;
  static void Describe(eng::FieldList<ColorInverseCircleEffect>& f);

 protected:
  void OnSpawn() override;
  void OnUpdate() override;

 private:
  void Grow(eng::SpriteRenderer* r) const;
};

// The pulsing item collection line.
class ItemGetBorderLineEffect : public EffectCommon {
 public:
  static constexpr float kLineY = 96.0f;
  eng::Ref<eng::SpriteRenderer> spRenderer;
  eng::Ref<eng::SpriteRenderer> spRenderer2;
  std::int32_t roundFrame = 10;
  std::int32_t repeatCount = 5;
  float minAlpha = 0.0f;
  float maxAlpha = 1.0f;
  static float PulseAlpha(std::int32_t frame, std::int32_t round, float minA, float maxA);
  static void Describe(eng::FieldList<ItemGetBorderLineEffect>& f);

 protected:
  void OnSpawn() override;
  void OnUpdate() override;

 private:
  void Apply(float alpha);
};

enum class HitMoveDirType : std::int32_t { None = 0, Bullet = 1, Custom = 2 };

// The spark where a player shot hits.
class MyBulletHitEffect : public EffectCommon {
 public:
  eng::Ref<eng::SpriteRenderer> spRenderer;
  eng::Ref<eng::Animator> anim;
  std::int32_t frameDuration = 12;
  float moveSpeed = 0.0f;
  float moveDir = -90.0f;
  bool forwardDirSameToMoveDir = false;
  HitMoveDirType customMoveDirType = HitMoveDirType::None;

  void SetCustomDirections(float first, float second) {
    dir1_ = first;
    dir2_ = second;
  }
  float Direction() const;
  static void Describe(eng::FieldList<MyBulletHitEffect>& f);

 protected:
  eng::SpriteRenderer* FindSpriteRenderer() override;
  void OnSpawn() override;
  void OnUpdate() override;
  void OnDespawn() override;

 private:
  float dir1_ = -90.0f, dir2_ = -90.0f;
};

// Plays the particle systems under it; ends when all are done.
class ParticleEffect : public EffectCommon {
 public:
  void SetStartColorKeepAlpha(float r, float g, float b, float a);
  const std::vector<eng::ParticleSystem*>& Systems() const { return systems_; }
  static void Describe(eng::FieldList<ParticleEffect>& f) { f.Base<EffectCommon>(); }

 protected:
  void OnInitialized() override;
  void OnSpawn() override;
  void OnUpdate() override;

 private:
  std::vector<eng::ParticleSystem*> systems_;
};

// The buff's field round the plane, shrinking as the buff runs out.
class PlayerStarFieldEffect : public EffectCommon {
 public:
  eng::Ref<eng::SpriteRenderer> spRenderer;
  std::vector<eng::SpriteRef> sprites;  // red, green, blue
  void SetBuffType(StarBuffType type);
  static void Describe(eng::FieldList<PlayerStarFieldEffect>& f);

 protected:
  eng::SpriteRenderer* FindSpriteRenderer() override { return spRenderer.Get(); }
  void OnSpawn() override;
  void OnUpdate() override;

 private:
  StarBuffType type_ = StarBuffType::None;
};

enum class StarFieldBgState : std::int32_t { None = 0, FadeIn = 1, Show = 2, FadeOut = 3 };

// The faint colour wash of the field while a buff runs.
class PlayerStarFieldBgEffect : public EffectCommon {
 public:
  static constexpr std::int32_t kFadeIn = 6;
  static constexpr std::int32_t kFadeOut = 25;
  // Types outside 1..3 keep the colour.
  void SetColorType(std::int32_t type);
  StarFieldBgState State() const { return state_; }
  static void Describe(eng::FieldList<PlayerStarFieldBgEffect>& f) { f.Base<EffectCommon>(); }

 protected:
  void OnInitialized() override;
  void OnSpawn() override;
  void OnUpdate() override;
  void OnDespawn() override;

 private:
  void ApplyAlpha(float alpha);
  eng::Color tint_{0, 0, 0, 1};
  float baseAlpha_ = 1.0f;
  StarFieldBgState state_ = StarFieldBgState::None;
  std::int32_t fadeOutCounter_ = 0;
};

// The field shattering into coloured cells when a buff ends.
class PlayerStarFieldEndEffect : public EffectCommon {
 public:
  static constexpr int kRows = 8, kColumns = 10;
  eng::Ref<eng::ParticleSystem> ps;
  void SetColorType(std::int32_t type);
  static void Describe(eng::FieldList<PlayerStarFieldEndEffect>& f);

 protected:
  void OnSpawn() override;
  void OnUpdate() override;

 private:
  eng::Color color_ = eng::Color::White();
};

// The ring of the green shield taking a hit.
class PlayerStarFieldDestroyBulletEffect : public EffectCommon {
 public:
  static constexpr std::int32_t kLife = 25;
  void SetPosition(float x, float y, float z);
  static void Describe(eng::FieldList<PlayerStarFieldDestroyBulletEffect>& f) { f.Base<EffectCommon>(); }

 protected:
  void OnSpawn() override;
  void OnUpdate() override;

 private:
  float alpha_ = 1.0f, scale_ = 1.0f;
};

// Ends an effect: off the stage list and back to its pool.
void EndEffect(EffectCommon* e);
// A particle system that still plays or has particles alive.
bool ParticlesBusy(const eng::ParticleSystem* ps);

// The object a trail follows. The owner unbinds the trail when it goes; a
// trail that ends while still bound drops the owner's link to it first.
class BoundOwner {
 public:
  void Bind(BaseObject* owner, std::function<void()> clearLink) {
    owner_ = owner;
    clearLink_ = std::move(clearLink);
  }
  void Unbind() {
    owner_.Reset();
    clearLink_ = nullptr;
  }
  void ReleaseAtEnd() {
    if (owner_.Get() && clearLink_) clearLink_();
    Unbind();
  }
  // Copies the owner's world position; false when unbound.
  bool Follow(eng::Transform* self) const;
  bool IsBound() const { return owner_.Get() != nullptr; }

 private:
  eng::Ref<BaseObject> owner_;
  std::function<void()> clearLink_;
};

// A stage title played by its animator once.
class StageTitleEffect : public EffectCommon {
 public:
  eng::Ref<eng::Animator> anim;
  static void Describe(eng::FieldList<StageTitleEffect>& f);

 protected:
  void OnUpdate() override;
};

// The trail of a star shard item.
class StarShardItemTrailEffect : public EffectCommon {
 public:
  eng::Ref<eng::ParticleSystem> ps;
  void AttachItem(BaseObject* item, std::function<void()> clearLink = {});
  void DetachItem();
  void SetColor(float r, float g, float b, float a);
  using EffectCommon::SetColor;
  void EmitAtAngle(float degrees);
  bool IsBound() const { return item_.IsBound(); }
  static void Describe(eng::FieldList<StarShardItemTrailEffect>& f);

 protected:
  void OnUpdate() override;
  void OnDespawn() override;

 private:
  BoundOwner item_;
};

// "Extend!" and the like: alpha along an authored curve.
class ExtendTipsEffect : public EffectCommon {
 public:
  eng::Ref<eng::SpriteRenderer> spRenderer;
  std::int32_t lifeTime = 90;
  eng::LifetimeCurve alphaAnimCurve;
  static void Describe(eng::FieldList<ExtendTipsEffect>& f);

 protected:
  eng::SpriteRenderer* FindSpriteRenderer() override { return spRenderer.Get(); }
  void OnSpawn() override;
  void OnUpdate() override;
};

class SpellCardBonusTipsEffect : public ExtendTipsEffect {
 public:
  static void Describe(eng::FieldList<SpellCardBonusTipsEffect>& f) { f.Base<ExtendTipsEffect>(); }
};

// One character of a bonus number.
struct DigitAnimState {
  std::int32_t startFrame = 0;
  bool done = false;
  float yOffset = 0.0f;
  float alpha = 0.0f;
};

// The bonus score rising and fading character by character.
class ScoreBonusNumberEffect : public EffectCommon {
 public:
  eng::Ref<eng::Text> lb_score;
  std::int32_t frameDuration = 120;
  std::int32_t intervalBetweenCharacter = 5;
  float moveDistY = 8.0f;
  eng::LifetimeCurve moveYCurve;
  eng::LifetimeCurve alphaCurve;

  void SetValue(std::int64_t value);
  void SetText(std::string text) { text_ = std::move(text); }
  const std::vector<DigitAnimState>& Records() const { return records_; }
  bool IsRunning() const { return running_; }
  static void Describe(eng::FieldList<ScoreBonusNumberEffect>& f);

 protected:
  void OnInitialized() override;
  void OnSpawn() override;
  void OnUpdate() override;
  void OnDespawn() override;
  void OnDestroyed() override;

 private:
  void MarkDirty();
  std::vector<DigitAnimState> records_;
  std::string text_;
  bool running_ = false;
  bool modifierAdded_ = false;
  eng::TextMesh::ModifierId modifier_ = 0;
};

void RegisterEffectKindTypes();

}  // namespace qv
