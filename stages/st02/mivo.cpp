/*
 * Fills each attack's `script` timeline in the constructors and overrides the barrage hooks where
 * a fixed timeline is not enough. Poses that depend on rank are picked in InitBarrage, ahead of
 * the base init. One card also steers the boss itself, after the base update has run, with a
 * counter that StartBarrage resets.
 */
#include "stages/st02/mivo.h"

#include "engine/template.h"
#include "stg/game_context_plane.h"
#include "stg/stg_random.h"

namespace qv {

MivoNonSpell::MivoNonSpell(std::int32_t period) {
  script.barrageAt = 1;
  if (period > 0) script.ringMove = AttackScript::RingMove{period, 0, 3.0f, kBossHomeRect, 20.0f, 100.0f};
}

MivoSpell::MivoSpell(const char* cardKey, std::int32_t cardBonus, std::int32_t flipAt, std::int32_t hoverAfter,
                     std::int32_t finishDelay, bool idleAtEnd)
    : idleAtEnd_(idleAtEnd) {
  key = cardKey;
  bonus = cardBonus;
  script.startMove = AttackScript::Move{kBossHome, 60};
  script.flipResetAt = flipAt;
  script.hoverPeriod = 80;
  script.hoverAfter = hoverAfter;
  script.barrageAt = 120;
  script.finishDelay = finishDelay;
}

void MivoSpell::EndBarrage(bool clearBullets) {
  ScriptedSpellCard::EndBarrage(clearBullets);
  // The Idle pose goes on after the base ending, and only if a boss is attached.
  if (idleAtEnd_ && boss) boss->SetAnimState(BossAnimState::Idle);
}

void Boss_Mivo_SC01::InitBarrage() {
  // The rank is set before the init, so the poses follow it.
  switch (rank) {
    // The third number is the repeat period: Attack falls at 150, 330, 510 and Idle at 300, 480,
    // 660, so each cycle idles for 30 frames.
    case GameRank::Easy: script.poses = {{150, BossAnimState::Attack, 180}, {300, BossAnimState::Idle, 180}}; break;
    case GameRank::Hard: script.poses = {{150, BossAnimState::Attack}}; break;
    default: script.poses = {{150, BossAnimState::Attack, 270}, {370, BossAnimState::Idle, 270}}; break;
  }
  MivoSpell::InitBarrage();
}

void Boss_Mivo_M2_SC01::InitBarrage() {
  // Attack starts at 90, so out of every 240 frames it holds for 230 on Easy, 210 on Hard and 190
  // otherwise.
  const std::int32_t idle = rank == GameRank::Easy ? 320 : rank == GameRank::Hard ? 300 : 280;
  script.poses = {{90, BossAnimState::Attack, kPoseCycle}, {idle, BossAnimState::Idle, kPoseCycle}};
  MivoSpell::InitBarrage();
}

void Boss_Mivo_SC02::StartBarrage() {
  // Back to zero so that a new run picks its first side from the player's position again.
  sideCounter = 0;
  MivoSpell::StartBarrage();
}

void Boss_Mivo_SC02::UpdateBarrage() {
  // Read before the base update, which can end the card; comparing the two shows whether it ended
  // in this very call.
  const bool wasEnded = IsEnded();
  MivoSpell::UpdateBarrage();
  if (!boss) return;
  if (!wasEnded && IsEnded()) {
    // Ended in its own update: the time ran out. One shot down ended in its
    // damage and stays where it was hit.
    boss->MoveToInFrames(kBossHome, 60);
    return;
  }
  if (IsEnded() || frameCounter <= kSwingsAfter) return;
  // Advances only past kSwingsAfter, so c is 0 on the first swing whatever the frame number.
  const std::int32_t c = sideCounter++;
  if (c == 0) {
    const eng::Vec3 at = boss->GetTransform()->GetPosition();
    nextRight = GameContext::playerPosition.x - at.x > 0.0f;
  }
  if (c % kSwing == 0) {
    const eng::Vec4& r = nextRight ? rightRect : leftRect;
    const float x = float(StgRandom::RangeInclusiveFromFloats(r.x, r.x + r.z));
    const float y = float(StgRandom::RangeInclusiveFromFloats(r.y, r.y + r.w));
    // The glide lasts as long as the gap between swings, so she is in constant motion.
    boss->MoveToInFrames({x, y}, kSwing);
    nextRight = !nextRight;
  }
}

void RegisterMivoTypes() {
  ENG_REGISTER_COMPONENT(Boss_Mivo);
  ENG_REGISTER_COMPONENT(BossLSC_Mivo);
  ENG_REGISTER_COMPONENT(Boss_Mivo_M);
  ENG_REGISTER_COMPONENT(Boss_Mivo_M2);
  ENG_REGISTER_COMPONENT(Boss_Mivo_NSC01);
  ENG_REGISTER_COMPONENT(Boss_Mivo_NSC02);
  ENG_REGISTER_COMPONENT(Boss_Mivo_SC01);
  ENG_REGISTER_COMPONENT(Boss_Mivo_SC02);
  ENG_REGISTER_COMPONENT(Boss_Mivo_SC03);
  ENG_REGISTER_COMPONENT(Boss_Mivo_FSC);
  ENG_REGISTER_COMPONENT(Boss_Mivo_M_NSC01);
  ENG_REGISTER_COMPONENT(Boss_Mivo_M_SC01);
  ENG_REGISTER_COMPONENT(Boss_Mivo_M2_NSC01);
  ENG_REGISTER_COMPONENT(Boss_Mivo_M2_SC01);
}

}  // namespace qv
