/*
 * Builds the timelines shared by the non-spell and spell attacks, and restores the boss's pose,
 * and for one card her place, when a barrage ends. Both EndBarrage overrides run the base ending
 * first.
 */
#include "stages/st03/talvin.h"

#include "engine/template.h"

namespace qv {

TalvinNonSpell::TalvinNonSpell() {
  script.barrageAt = 1;
  script.ringMove = AttackScript::RingMove{kHopPeriod, 0, 3.0f, kBossHomeRect, 20.0f, 100.0f};
}

TalvinSpell::TalvinSpell(const char* cardKey, std::int32_t cardBonus, eng::Vec2 startPoint, bool hover,
                         std::int32_t finishDelay) {
  key = cardKey;
  bonus = cardBonus;
  script.startMove = AttackScript::Move{startPoint, 60};
  script.flipResetAt = 90;
  // Without hover both fields keep their defaults; the card fought from {0, 0} passes false.
  if (hover) {
    script.hoverPeriod = 80;
    script.hoverAfter = 100;
  }
  script.barrageAt = 120;
  script.finishDelay = finishDelay;
}

void Boss_Talvin_SC01::EndBarrage(bool clearBullets) {
  ScriptedSpellCard::EndBarrage(clearBullets);
  if (!boss) return;
  boss->SetAnimState(BossAnimState::Idle);
  // Back from the middle of the field while the finish delay runs.
  boss->MoveToInFrames(kBossHome, 60);
}

void Boss_Talvin_SC02::EndBarrage(bool clearBullets) {
  ScriptedSpellCard::EndBarrage(clearBullets);
  if (boss) boss->SetAnimState(BossAnimState::Idle);
}

void RegisterTalvinTypes() {
  ENG_REGISTER_COMPONENT(Boss_Talvin);
  ENG_REGISTER_COMPONENT(BossLSC_Talvin);
  ENG_REGISTER_COMPONENT(Boss_Talvin_NSC01);
  ENG_REGISTER_COMPONENT(Boss_Talvin_NSC02);
  ENG_REGISTER_COMPONENT(Boss_Talvin_NSC03);
  ENG_REGISTER_COMPONENT(Boss_Talvin_SC01);
  ENG_REGISTER_COMPONENT(Boss_Talvin_SC02);
  ENG_REGISTER_COMPONENT(Boss_Talvin_SC03);
  ENG_REGISTER_COMPONENT(Boss_Talvin_FSC);
}

}  // namespace qv
