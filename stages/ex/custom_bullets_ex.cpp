/*
 * Changes bullets caught in force fields, choosing them by emitter index or, for a one-time
 * restyle, by remembered spawn serial.
 */
#include "stages/ex/custom_bullets_ex.h"

#include <algorithm>
#include <initializer_list>

#include "stg/stg_random.h"

namespace qv {

namespace {

bool IndexIs(const BulletObject_CS* b, std::initializer_list<std::int32_t> indices) {
  return std::find(indices.begin(), indices.end(), b->emitterIndex) != indices.end();
}

}  // namespace

void CustomBullet_StageEx_4Spell_3_FF::ApplyForce(BulletObject_CS* t) {
  if (restyledSerials.insert(t->GetSpawnSerial()).second)
    t->ChangeStyle(static_cast<BulletStyle>(10), static_cast<ColorStyle>(5), nullptr, nullptr);
  t->AddSpeed(0.08f);
}

void CustomBullet_StageEx_4Spell_3_FF::ForgetSerials() {
  BulletObject_CS_ForceFieldBase::ForgetSerials();
  // Once this is emptied, a bullet met again under an old serial is restyled anew.
  restyledSerials.clear();
}

void CustomBullet_StageEx_4Spell_3_FF::OnDespawn() {
  BulletObject_CS_ForceFieldBase::OnDespawn();
  restyledSerials.clear();
}

void CustomBullet_StageEx_5Spell_1_FF1::ApplyForce(BulletObject_CS* t) {
  if (!IndexIs(t, {5, 2})) return;
  t->ignoreHit = true;
  t->EndLife(true);
}

void CustomBullet_StageEx_5Spell_1_FF2::ApplyForce(BulletObject_CS* t) {
  // The new speed stays under this 2.0 threshold, so a slowed bullet is skipped on later steps
  // unless something speeds it up again.
  if (!IndexIs(t, {8, 9}) || !(t->moveSpeed > 2.0f)) return;
  t->ignoreHit = false;
  t->moveSpeed = StgRandom::Range(0.9f, 1.1f);
  t->SetColorAlpha(1.0f);
}

}  // namespace qv
