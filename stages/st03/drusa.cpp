#include "stages/st03/drusa.h"

#include "engine/template.h"

namespace qv {

DrusaSpell::DrusaSpell(const char* cardKey, std::int32_t finishDelay) {
  key = cardKey;
  bonus = 20'000'000;
  script.startMove = AttackScript::Move{kBossHome, 60};
  script.flipResetAt = 61;
  script.hoverPeriod = 80;
  script.hoverAfter = 60;
  script.barrageAt = 120;
  script.finishDelay = finishDelay;
}

std::int32_t Boss_Drusa_M_SC01::DriftPeriod(GameRank rank) {
  switch (rank) {
    case GameRank::Hard: return 210;
    case GameRank::Lunatic: return 285;
    default: return 180;
  }
}

void Boss_Drusa_M_SC01::UpdateBarrage() {
  BossSpellCard::UpdateBarrage();
  const std::int32_t f = frameCounter;
  // Before the script's own steps, so a drift due on the last frame still
  // comes ahead of the timeout.
  if (boss && !IsEnded() && f >= kFirstDrift && (f - kFirstDrift) % DriftPeriod(rank) == 0)
    boss->RandomMoveInRectRing(3.0f, kDriftRect, 5.0f, 20.0f);
  AttackScriptRunner::OnUpdate(*this, script);
}

void RegisterDrusaTypes() {
  ENG_REGISTER_COMPONENT(Boss_Drusa_M);
  ENG_REGISTER_COMPONENT(Boss_Drusa_M_SC01);
  ENG_REGISTER_COMPONENT(Boss_Drusa_M_SC02);
}

}  // namespace qv
