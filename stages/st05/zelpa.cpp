/*
 * Sets up Zelpa's attacks mostly as data: the constructors fill in `script`, whose steps are
 * carried out during the frame updates. Boss_Zelpa_NSC03 alone has its own update, because its
 * first hop comes after a different wait than the later ones.
 */
#include "stages/st05/zelpa.h"

#include "engine/template.h"

namespace qv {

ZelpaNonSpell::ZelpaNonSpell() {
  script.barrageAt = 1;
  script.ringMove = AttackScript::RingMove{kHopPeriod, 0, 3.0f, kBossHomeRect, kHopMin, kHopMax};
}

// Drops the inherited 350-frame hop, which would otherwise run beside the one timed in
// UpdateBarrage.
Boss_Zelpa_NSC03::Boss_Zelpa_NSC03() { script.ringMove.reset(); }

void Boss_Zelpa_NSC03::UpdateBarrage() {
  // The frame count first, then the hop, then the table's steps (the timeout among them).
  BossNotSpellCard::UpdateBarrage();
  const std::int32_t f = frameCounter;
  // Hops fall on frames 550, 1190, 1830 and so on: at 1190, (1190 - 550) % 640 is 0.
  if (!IsEnded() && boss && f >= kFirstHop && (f - kFirstHop) % kHopEvery == 0)
    boss->RandomMoveInRectRing(3.0f, kBossHomeRect, kHopMin, kHopMax);
  AttackScriptRunner::OnUpdate(*this, script);
}

ZelpaSpell::ZelpaSpell(const char* cardKey, std::int32_t cardBonus, std::int32_t finishDelay) {
  key = cardKey;
  bonus = cardBonus;
  script.startMove = AttackScript::Move{kBossHome, 60};
  script.flipResetAt = 61;
  script.hoverPeriod = 80;
  script.hoverAfter = 60;
  script.barrageAt = 120;
  script.finishDelay = finishDelay;
}

void RegisterZelpaTypes() {
  ENG_REGISTER_COMPONENT(Boss_Zelpa);
  ENG_REGISTER_COMPONENT(BossLSC_Zelpa);
  ENG_REGISTER_COMPONENT(Boss_Zelpa_NSC01);
  ENG_REGISTER_COMPONENT(Boss_Zelpa_NSC02);
  ENG_REGISTER_COMPONENT(Boss_Zelpa_NSC03);
  ENG_REGISTER_COMPONENT(Boss_Zelpa_SC01);
  ENG_REGISTER_COMPONENT(Boss_Zelpa_SC02);
  ENG_REGISTER_COMPONENT(Boss_Zelpa_SC03);
  ENG_REGISTER_COMPONENT(Boss_Zelpa_SC04);
  ENG_REGISTER_COMPONENT(Boss_Zelpa_SC05);
  ENG_REGISTER_COMPONENT(Boss_Zelpa_FSC);
}

}  // namespace qv
