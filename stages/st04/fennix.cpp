/*
 * Sets the timing of the boss's attacks: the non-spell constructor fills the script's barrage
 * start and ring move, and the InitBarrage overrides choose poses by characterIndex. The last
 * spell instead acts during its update, on one fixed frame.
 */
#include "stages/st04/fennix.h"

#include "engine/template.h"
#include "stg/game_types.h"

namespace qv {

namespace {

using S = BossAnimState;

// Attack from `attack` and Idle from `idle`, again every `cycle` frames.
std::vector<AttackScript::Pose> Cycle(std::int32_t attack, std::int32_t idle, std::int32_t cycle) {
  // Both poses share one period, so their spacing holds: Cycle(100, 280, 410) attacks at 100, 510
  // and 920 and idles at 280 and 690.
  return {{attack, S::Attack, cycle}, {idle, S::Idle, cycle}};
}

}  // namespace

FennixNonSpell::FennixNonSpell(std::int32_t period) {
  script.barrageAt = 1;
  script.ringMove = AttackScript::RingMove{period, 0, 3.0f, kBossHomeRect, 20.0f, 100.0f};
}

void Boss_Fennix_SC02::InitBarrage() {
  FennixMirrorCard::InitBarrage();  // chooses the character first
  switch (characterIndex) {
    case 0: script.poses = Cycle(100, 280, 410); break;
    case 2: script.poses = {{135, S::Attack}}; break;
    default: script.poses = {{100, S::Attack}}; break;
  }
}

void Boss_Fennix_SC03::InitBarrage() {
  FennixMirrorCard::InitBarrage();
  switch (characterIndex) {
    case 0:
      script.poses = Cycle(100, 450, 480);
      posesStopBeforeEnd = 20;
      break;
    case 1: script.poses = Cycle(100, 505, 600); break;
    // The first Idle may lie beyond one cycle: Attack falls at 100, 400 and 700, Idle at 350 and
    // 650, which leaves 50 frames of Idle each time.
    case 2: script.poses = Cycle(100, 350, 300); break;
    default: script.poses = Cycle(100, 400, 375); break;
  }
}

void Boss_Fennix_SC04::InitBarrage() {
  FennixMirrorCard::InitBarrage();
  switch (characterIndex) {
    case 0:
      script.poses = Cycle(130, 260, 201);
      posesThrough = kVeldaPosesThrough;
      break;
    // On Hard the second Attack comes at 321, otherwise at 301, so Idle from 250 lasts 71 or 51
    // frames.
    case 1: script.poses = Cycle(121, 250, rank == GameRank::Hard ? 200 : 180); break;
    // Leaves the script without poses, even if it held some before.
    case 2: script.poses.clear(); break;
    default: script.poses = {{150, S::Attack}}; break;
  }
}

void Boss_Fennix_SC05::UpdateBarrage() {
  FennixSpell::UpdateBarrage();
  // Testing for exactly 120 makes this a single step, not one repeated on later frames.
  if (IsEnded() || frameCounter != 120 || !boss) return;
  // Her mirror takes her place: nothing of her is left to see or to hit.
  boss->SetVisible(false);
  boss->SetCollisionDisabled(true);
}

void RegisterFennixTypes() {
  ENG_REGISTER_COMPONENT(Boss_Fennix);
  ENG_REGISTER_COMPONENT(BossLSC_Fennix);
  ENG_REGISTER_COMPONENT(Boss_Fennix_NSC01);
  ENG_REGISTER_COMPONENT(Boss_Fennix_NSC02);
  ENG_REGISTER_COMPONENT(Boss_Fennix_SC01);
  ENG_REGISTER_COMPONENT(Boss_Fennix_SC02);
  ENG_REGISTER_COMPONENT(Boss_Fennix_SC03);
  ENG_REGISTER_COMPONENT(Boss_Fennix_SC04);
  ENG_REGISTER_COMPONENT(Boss_Fennix_SC05);
  ENG_REGISTER_COMPONENT(Boss_Fennix_FSC);
}

}  // namespace qv
