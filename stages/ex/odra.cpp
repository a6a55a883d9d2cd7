/*
 * Sets the timings and per-character behaviour of the Extra bosses' attacks. Constructors fill in
 * the script, InitBarrage then settles what depends on the pilot, and the UpdateBarrage and
 * TakeDamage overrides add moves or damage rules around the base's own work.
 */
#include "stages/ex/odra.h"

namespace qv {

TalvinExtraSpell::TalvinExtraSpell(const char* cardKey) {
  key = cardKey;
  bonus = 20'000'000;
  script.startMove = AttackScript::Move{kBossHome, 60};
  script.flipResetAt = 90;
  script.hoverPeriod = 80;
  script.hoverAfter = 100;
  script.barrageAt = 120;
}

OdraNonSpell::OdraNonSpell(std::int32_t every, std::int32_t at) {
  script.barrageAt = 1;
  // With every 400 and at 370 the hops fall on frames 370, 770 and 1170; at must stay below every
  // to match.
  if (every > 0) script.ringMove = AttackScript::RingMove{every, 0, 3.0f, kBossHomeRect, 20.0f, 100.0f, at};
}

OdraCopiedCard::OdraCopiedCard(const char* stem, std::int32_t finishDelay, CharacterStart start,
                               std::optional<AttackScript::Move> end)
    : Boss_Odra_SpellCardBase_Multi(stem, false, finishDelay), start_(start) {
  endMove = end;
}

void OdraCopiedCard::InitBarrage() {
  // The choice by character comes first: the start point may be that character's.
  Boss_Odra_SpellCardBase_Multi::InitBarrage();
  // Relies on the startMove set by OdraCard's constructor and keeps its 60 frames. SC03 starts
  // character 0 at (0, 75), the others at kBossHome.
  script.startMove->point = characterIndex == start_.character ? start_.point : kBossHome;
}

void Boss_Odra_SC04::TakeDamage(const DamageInfo& info) {
  // Frame 620 is still hardened: 100 normal damage becomes 30. Both branches go through OdraCard's
  // TakeDamage, so a bomb still blocks the damage.
  if (characterIndex == 3 && frameCounter <= kHardenedThrough)
    OdraCopiedCard::TakeDamage(
        {info.normalDamage * kHardenedScale, info.spellDamage * kHardenedScale, info.damageCount});
  else
    OdraCopiedCard::TakeDamage(info);
}

void Boss_Odra_SC07::UpdateBarrage() {
  OdraCopiedCard::UpdateBarrage();
  const std::int32_t f = frameCounter;
  // Matches 849, 1629, 2409 and so on; the lower bound keeps out frame 69, where the remainder is
  // also 0.
  if (characterIndex == 1 && boss && !IsEnded() && f >= kFollowFirst && (f - kFollowFirst) % kFollowEvery == 0)
    boss->MoveToInFrames({GameContext::playerPosition.x, kBossHome.y}, kFollowFrames);
}

void Boss_Odra_SC09::UpdateBarrage() {
  const std::int32_t f = frameCounter + 1;  // the frame this update runs
  // Tangible again before the timeout ends the card on this update.
  if (boss && !IsEnded() && f == totalDurationFrame) boss->SetCollisionDisabled(false);
  OdraSingleCard::UpdateBarrage();
  // The base update may have just ended the card, so this is checked again before any move.
  if (!boss || IsEnded()) return;
  if (f == 120) boss->MoveToInFrames(kAbove, kGlideFrames);
  if (f == kUntouchableAt) boss->SetCollisionDisabled(true);
  if (f == totalDurationFrame - kReturnBefore) boss->MoveToInFrames(kBossHome, kGlideFrames);
}

void RegisterExtraBossTypes() {
  ENG_REGISTER_COMPONENT(Boss_Talvin_M);
  ENG_REGISTER_COMPONENT(Boss_Talvin_M_SC01);
  ENG_REGISTER_COMPONENT(Boss_Talvin_M_SC02);
  ENG_REGISTER_COMPONENT(Boss_Talvin_M_SC03);
  ENG_REGISTER_COMPONENT(Boss_Odra);
  ENG_REGISTER_COMPONENT(BossLSC_Odra);
  ENG_REGISTER_COMPONENT(Boss_Odra_NSC01);
  ENG_REGISTER_COMPONENT(Boss_Odra_NSC02);
  ENG_REGISTER_COMPONENT(Boss_Odra_NSC03);
  ENG_REGISTER_COMPONENT(Boss_Odra_NSC04);
  ENG_REGISTER_COMPONENT(Boss_Odra_NSC05);
  ENG_REGISTER_COMPONENT(Boss_Odra_NSC06);
  ENG_REGISTER_COMPONENT(Boss_Odra_NSC07);
  ENG_REGISTER_COMPONENT(Boss_Odra_NSC08);
  ENG_REGISTER_COMPONENT(Boss_Odra_SC01);
  ENG_REGISTER_COMPONENT(Boss_Odra_SC02);
  ENG_REGISTER_COMPONENT(Boss_Odra_SC03);
  ENG_REGISTER_COMPONENT(Boss_Odra_SC04);
  ENG_REGISTER_COMPONENT(Boss_Odra_SC05);
  ENG_REGISTER_COMPONENT(Boss_Odra_SC06);
  ENG_REGISTER_COMPONENT(Boss_Odra_SC07);
  ENG_REGISTER_COMPONENT(Boss_Odra_SC08);
  ENG_REGISTER_COMPONENT(Boss_Odra_SC09);
  ENG_REGISTER_COMPONENT(Boss_Odra_SC10);
  ENG_REGISTER_COMPONENT(Boss_Odra_FSC);
}

}  // namespace qv
