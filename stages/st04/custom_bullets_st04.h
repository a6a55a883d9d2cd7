#pragma once
// The force fields of stage 4's third spell card, fired through a
// Custom-style template: three that restyle each bullet they touch once, and
// one that keeps emitter 4's bullets alive while inside.

#include "barrage/custom_bullets.h"

namespace qv {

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

}  // namespace qv
