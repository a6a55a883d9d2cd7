/*
 * Runs a boss through a two-state sequence of its own: wait after the spawn, then drive the first
 * attack on every step. It also picks the animator clips for each pose and times the spell card's
 * pose, hover and barrage by the card's frame counter. stateFrame is shared by both states and
 * restarts between them.
 */
#include "stages/unused/gorrim.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/template.h"

namespace qv {

void Boss_Gorrim::OnSpawn() {
  BossCommonBase::OnSpawn();
  MoveTo(kHome, startMoveSpeed);
}

void Boss_Gorrim::OnUpdate() {
  BossObject::OnUpdate();
  ++stateFrame;
  switch (fightState) {
    case BossFightState::None:
      if (stateFrame == kFirstAttackStep) {
        barrageIndex = 0;
        // Counting starts over, so the next step sees 1 and calls StartBarrage exactly once,
        // before that attack's first update.
        stateFrame = 0;
        fightState = BossFightState::StartBarrage;
      }
      break;
    case BossFightState::StartBarrage:
      if (BossBarrageCtrlBase* attack = CurrentBarrage()) {
        if (stateFrame == 1) attack->StartBarrage();
        attack->UpdateBarrage();
      }
      break;
    default: break;
  }
}

void Boss_Gorrim::SetAnimState(BossAnimState s) {
  if (s == animState) return;
  animState = s;
  eng::Animator* a = anim.Get();
  if (!a) return;
  const std::string current = a->GetCurrentStateName(0);
  // Clamped so that 1 - t below stays between 0 and 1 even if the reported time runs past the
  // clip's end.
  const float t = std::clamp(float(a->GetCurrentNormalizedTime(0)), 0.0f, 1.0f);
  switch (s) {
    // Turns back from a half-played clip at the mirrored point: attack_end interrupted at 0.3
    // starts attack_begin at 0.7; from any other clip it starts at 0.
    case BossAnimState::Attack: a->Play("attack_begin", 0, current == "attack_end" ? 1.0f - t : 0.0f); break;
    case BossAnimState::Move: a->Play("move_begin", 0, current == "move_end" ? 1.0f - t : 0.0f); break;
    case BossAnimState::Idle:
      if (current == "move_begin")
        a->Play("move_end", 0, 1.0f - t);
      else if (current == "move_stay")
        a->Play("move_end", 0, 0.0f);
      else if (current == "attack_begin")
        a->Play("attack_end", 0, 1.0f - t);
      else if (current == "attack_stay")
        a->Play("attack_end", 0, 0.0f);
      break;
  }
}

void Boss_Gorrim_SC01::UpdateBarrage() {
  BossSpellCard::UpdateBarrage();
  const std::int32_t f = frameCounter;
  if (boss) {
    if (f == kPoseAt) {
      boss->SetFlipX(false);
      boss->SetAnimState(BossAnimState::Attack);
    }
    if (f > kHoverAfter) boss->HoverSlow(kHoverPeriod);
  }
  if (f == kBarrageAt) CreateDefaultBarrage();
}

void RegisterUnusedBossTypes() {
  ENG_REGISTER_COMPONENT(Boss_Gorrim);
  ENG_REGISTER_COMPONENT(Boss_Gorrim_NSC01);
  ENG_REGISTER_COMPONENT(Boss_Gorrim_SC01);
}

}  // namespace qv
