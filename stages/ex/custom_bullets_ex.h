#pragma once
// The force fields of the Extra stage's spell cards, fired through a
// Custom-style template and keyed on the index of the emitter that fired
// their victims.

#include <cstdint>
#include <set>

#include "barrage/custom_bullets.h"

namespace qv {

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
