/*
 * Force fields that act on a bullet through ApplyForce. Three of them restyle it and turn on
 * affectOncePerBullet as they spawn; the fourth only sets a lifetime and leaves that flag alone.
 */
#include "stages/st04/custom_bullets_st04.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "stg/sound_effects.h"
#include "stg/value_changer.h"

namespace qv {

namespace {

// Stops the running changes one event group of the bullet started.
void ClearGroupChanges(BulletObject_CS* b, std::int32_t group) {
  auto& ts = b->tweens;
  // The loop takes each pointer by reference, so clearing it empties the slot in the bullet's own
  // list. Erasing here instead would invalidate the loop's iterators.
  for (ValueChanger*& t : ts)
    if (t && t->GetTag() == group) {
      t->Recycle();
      t = nullptr;
    }
  // Closes the gaps in one pass and keeps the remaining changes in order; slots that were null
  // beforehand go too.
  ts.erase(std::remove(ts.begin(), ts.end(), nullptr), ts.end());
}

}  // namespace

void CustomBullet_Stage04_3Spell_1_FF1::OnSpawn() {
  BulletObject_CS_ForceFieldBase::OnSpawn();
  // Set after the base's OnSpawn, so this value stands whatever the base writes.
  affectOncePerBullet = true;
}

void CustomBullet_Stage04_3Spell_1_FF1::ApplyForce(BulletObject_CS* t) {
  // Only changes tagged 1 are stopped; those of other groups stay in the list.
  ClearGroupChanges(t, 1);
  t->SetColorValues(0, 0, 0, 1.0f);
  t->SetAdditiveEffect(false, false);
  t->ignoreHit = false;
  SoundEffects::QueueSE("se");
}

void CustomBullet_Stage04_3Spell_1_FF2::OnSpawn() {
  BulletObject_CS_ForceFieldBase::OnSpawn();
  affectOncePerBullet = true;
}

void CustomBullet_Stage04_3Spell_1_FF2::ApplyForce(BulletObject_CS* t) {
  t->SetColorValues(255, 255, 255, 1.0f);
  t->SetAdditiveEffect(true, false);
}

// One style against seven colours: a pick from these lists can vary only the colour.
CustomBullet_Stage04_3Spell_1_FF3::CustomBullet_Stage04_3Spell_1_FF3()
    : randomStyles(
          std::make_shared<const std::vector<BulletStyle>>(std::vector<BulletStyle>{static_cast<BulletStyle>(9)})),
      randomColors(std::make_shared<const std::vector<ColorStyle>>(
          std::vector<ColorStyle>{static_cast<ColorStyle>(0), static_cast<ColorStyle>(1), static_cast<ColorStyle>(2),
                                  static_cast<ColorStyle>(3), static_cast<ColorStyle>(4), static_cast<ColorStyle>(5),
                                  static_cast<ColorStyle>(6)})) {}

void CustomBullet_Stage04_3Spell_1_FF3::OnSpawn() {
  BulletObject_CS_ForceFieldBase::OnSpawn();
  affectOncePerBullet = true;
}

void CustomBullet_Stage04_3Spell_1_FF3::ApplyForce(BulletObject_CS* t) {
  t->ChangeStyle(BulletStyle::Random, ColorStyle::Red, randomStyles, randomColors);
  t->SetAdditiveEffect(false, false);
  t->ignoreErase = false;
}

void CustomBullet_Stage04_3Spell_2_FF::ApplyForce(BulletObject_CS* t) {
  if (t->emitterIndex == 4) t->lifeTime = 999;
}

}  // namespace qv
