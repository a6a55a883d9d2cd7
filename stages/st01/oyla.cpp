/*
 * Fills in the script settings her attacks share. The constructors only write data for the base
 * attack classes to use, and a subclass may replace parts of it in its own constructor body.
 */
#include "stages/st01/oyla.h"

#include "engine/template.h"

namespace qv {

OylaNonSpell::OylaNonSpell(std::int32_t period, std::int32_t finishDelay) {
  script.barrageAt = 1;
  script.ringMove = AttackScript::RingMove{period, 0, 3.0f, kBossHomeRect, 20.0f, 100.0f};
  script.finishDelay = finishDelay;
}

OylaSpell::OylaSpell(const char* cardKey, std::int32_t cardBonus, bool startMove, std::int32_t barrageFrame,
                     std::int32_t finishDelay, bool idleAtEnd)
    : idleAtEnd_(idleAtEnd) {
  key = cardKey;
  bonus = cardBonus;
  if (startMove) script.startMove = AttackScript::Move{kBossHome, 60};
  script.flipResetAt = 90;
  script.hoverPeriod = 80;
  script.hoverAfter = 5;
  script.barrageAt = barrageFrame;
  // Boss_Oyla_SC01 replaces this list, which works because its constructor body runs after this
  // one.
  script.poses = {{90, BossAnimState::Attack}};
  script.finishDelay = finishDelay;
}

void OylaSpell::EndBarrage(bool clearBullets) {
  ScriptedSpellCard::EndBarrage(clearBullets);
  // Comes after the base has ended the barrage, so Idle is the last pose requested here; skipped
  // when boss is null.
  if (idleAtEnd_ && boss) boss->SetAnimState(BossAnimState::Idle);
}

void RegisterOylaTypes() {
  ENG_REGISTER_COMPONENT(Boss_Oyla);
  ENG_REGISTER_COMPONENT(BossLSC_Oyla);
  ENG_REGISTER_COMPONENT(Boss_Oyla_M);
  ENG_REGISTER_COMPONENT(Boss_Oyla_NSC01);
  ENG_REGISTER_COMPONENT(Boss_Oyla_NSC02);
  ENG_REGISTER_COMPONENT(Boss_Oyla_SC01);
  ENG_REGISTER_COMPONENT(Boss_Oyla_SC02);
  ENG_REGISTER_COMPONENT(Boss_Oyla_FSC);
  ENG_REGISTER_COMPONENT(Boss_Oyla_M_NSC01);
  ENG_REGISTER_COMPONENT(Boss_Oyla_M_NSC02);
  ENG_REGISTER_COMPONENT(Boss_Oyla_M_SC01);
}

}  // namespace qv
