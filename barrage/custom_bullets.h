#pragma once
// Force-field bullets, which act on the enemy bullets they touch instead of
// on the player, and the bullet classes particular attacks fire through a
// Custom-style template: the edge bounce, the slow line with its coins and
// gems, the star-fall carrier and seven force fields keyed on the index of
// the emitter that fired their victims.

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "barrage/bullet_object_cs.h"
#include "engine/fields.h"
#include "engine/render/sprite_ref.h"
#include "engine/template.h"
#include "stg/bullet_force_field.h"

namespace qv {

class EffectCommon;

class BulletObject_CS_ForceFieldBase : public BulletObject_CS, public ForceField {
 public:
  // Spawn serials of the bullets affected during this use of the field.
  std::set<std::int32_t> affectedSerials;
  bool affectOncePerBullet = false;

  void Register() override;
  void Unregister() override;
  void ApplyToBullets(ObjList<BulletObject>& bullets) override;
  virtual void ApplyForce(BulletObject_CS* target) = 0;
  // Serials start again at a stage start: what was remembered means nothing.
  virtual void ForgetSerials() { affectedSerials.clear(); }

 protected:
  void OnDespawn() override;
};

// Resets what lives across bullets at every stage start (the slow line, the
// serials force fields remember). Idempotent; the game's start-up calls it.
void InstallCustomBulletHooks();

struct BulletStyleInfo {
  BulletStyle bulletStyle = BulletStyle::Blank;
  ColorStyle colorStyle = ColorStyle::Red;
  static void Describe(eng::FieldList<BulletStyleInfo>& f);
};

class CustomBullet_EdgeBounce : public BulletObject_CS {
 public:
  bool bounced = false;
  bool changeStyleOnBounce = false;
  BulletStyleInfo normalStateStyle, bounceStateStyle;
  static void Describe(eng::FieldList<CustomBullet_EdgeBounce>& f);

  void UpdateMotion() override;
  // The bounce of one step's travel p0 -> p1; false when it does not cross
  // the left, right or top edge from inside the field.
  static bool Bounce(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2& out, eng::Vec2& reflected);

 protected:
  void OnSpawn() override;

 private:
  void ApplyStyle(const BulletStyleInfo& s);
};

// Coins and gems of the stage-6 last spell: slowed once under the line.
class CustomBullet_Stage06LSC_Treasure : public BulletObject_CS {
 public:
  std::vector<eng::SpriteRef> sprites;
  float startRotateSpeed = 0.0f;
  float rotateSpeed = 0.0f;
  bool slowed = false;

  void UpdateMotion() override;

 protected:
  void OnSpawn() override;
  // Index into `sprites` for the fired colour.
  virtual std::size_t SpriteIndex(ColorStyle color) const = 0;
};

class CustomBullet_Stage06LSC_Coin : public CustomBullet_Stage06LSC_Treasure {
 public:
  static void Describe(eng::FieldList<CustomBullet_Stage06LSC_Coin>& f);

 protected:
  std::size_t SpriteIndex(ColorStyle color) const override;
};

class CustomBullet_Stage06LSC_Gem : public CustomBullet_Stage06LSC_Treasure {
 public:
  static void Describe(eng::FieldList<CustomBullet_Stage06LSC_Gem>& f);

 protected:
  std::size_t SpriteIndex(ColorStyle color) const override;
};

class CustomBullet_Stage06LSC_SlowLine : public BulletObject_CS {
 public:
  static constexpr float kStartY = -224.0f;
  static inline float SlowLineY = kStartY;

 protected:
  void OnSpawn() override;
  void OnUpdate() override;
};

// Drags a pooled particle effect along; vanishes without a vanish effect.
class CustomBullet_StarFallEff : public BulletObject_CS {
 public:
  eng::ResourceRef<eng::ObjectTemplate> starFallTemplate;
  eng::Ref<EffectCommon> starFallEffect;
  static void Describe(eng::FieldList<CustomBullet_StarFallEff>& f);
  void PlayEraseEffect() override {}

 protected:
  void OnSpawn() override;
  void OnDespawn() override;
};

// Once: black, normal blending, hittable again, with a sound.
class CustomBullet_Stage04_3Spell_1_FF1 : public BulletObject_CS_ForceFieldBase {
 public:
  void ApplyForce(BulletObject_CS* target) override;

 protected:
  void OnSpawn() override;
};

// Once: white and additive.
class CustomBullet_Stage04_3Spell_1_FF2 : public BulletObject_CS_ForceFieldBase {
 public:
  void ApplyForce(BulletObject_CS* target) override;

 protected:
  void OnSpawn() override;
};

// Once: a random colour of the large star, erasable again.
class CustomBullet_Stage04_3Spell_1_FF3 : public BulletObject_CS_ForceFieldBase {
 public:
  CustomBullet_Stage04_3Spell_1_FF3();
  StyleList randomStyles;
  ColorList randomColors;
  void ApplyForce(BulletObject_CS* target) override;

 protected:
  void OnSpawn() override;
};

// Every step: emitter 4's bullets live on.
class CustomBullet_Stage04_3Spell_2_FF : public BulletObject_CS_ForceFieldBase {
 public:
  void ApplyForce(BulletObject_CS* target) override;
};

// Every step: restyled once, sped up while inside.
class CustomBullet_StageEx_4Spell_3_FF : public BulletObject_CS_ForceFieldBase {
 public:
  std::set<std::int32_t> restyledSerials;
  void ApplyForce(BulletObject_CS* target) override;
  void ForgetSerials() override;

 protected:
  void OnDespawn() override;
};

// Every step: emitters 5 and 2's bullets are removed at once.
class CustomBullet_StageEx_5Spell_1_FF1 : public BulletObject_CS_ForceFieldBase {
 public:
  void ApplyForce(BulletObject_CS* target) override;
};

// Every step: fast bullets of emitters 8 and 9 slow to about 1 and show.
class CustomBullet_StageEx_5Spell_1_FF2 : public BulletObject_CS_ForceFieldBase {
 public:
  void ApplyForce(BulletObject_CS* target) override;
};

}  // namespace qv
