/*
 * Describes Havil's two forms and her attacks mostly as values, which constructors write into the
 * boss fields and the shared attack script. The fourth non-spell adds one timed event on top. The
 * four-phase card steps its own phases from the hit points left, runs the script after that, and
 * holds the static PlayerStatus::specialCardFlag from its start to its finish.
 */
#include "stages/st06/havil.h"

#include "engine/anim/animator.h"
#include "engine/game_object.h"
#include "engine/template.h"
#include "stg/player_status.h"

namespace qv {

void HavilBody::SetUp(BossCommonBase& boss) {
  boss.dialogStageId = 6;
  boss.lastSpellLead = Boss_Havil::kLastSpellLead;
  boss.lastSpellInSilence = true;
  boss.defeatEndStep = 90;
  boss.postBattleTaskFrame = 200;
  boss.postBattleDialog = false;
  boss.defeatInSlowMotion = true;
}

void HavilBody::ShowWings(bool play) {
  eng::GameObject* wings = wingsObj.Get();
  if (!wings) return;
  wings->SetActive(true);
  if (play)
    if (auto* anim = wings->GetComponent<eng::Animator>()) anim->Play("play", 0, 0.0f);
}

Boss_Havil::Boss_Havil() { SetUp(*this); }

BossLSC_Havil::BossLSC_Havil() {
  // Has to run first: it sets dialogStageId to 6 and would undo the zero below.
  SetUp(*this);
  // The begin dialog belongs to the main form alone.
  dialogStageId = 0;
}

HavilNonSpell::HavilNonSpell(std::int32_t period, std::int32_t from, std::int32_t barrageAt) {
  script.barrageAt = barrageAt;
  script.ringMove = AttackScript::RingMove{period, from, 3.0f, kBossHomeRect, 20.0f, 50.0f, from};
}

void Boss_Havil_NSC04::UpdateBarrage() {
  HavilNonSpell::UpdateBarrage();
  if (frameCounter != kWingsAt || IsEnded() || !boss) return;
  // A cross-cast, since HavilBody is a separate side base: a boss of another class gives null and
  // shows no wings.
  if (auto* havil = dynamic_cast<HavilBody*>(boss)) havil->ShowWings(false);
  if (BossPresentation* p = BossPresentation::installed) p->Shake(kShakeSteps);
}

HavilSpell::HavilSpell(const char* cardKey, std::int32_t cardBonus, bool survivalCard, std::int32_t finishDelay) {
  key = cardKey;
  bonus = cardBonus;
  survival = survivalCard;
  script.startMove = AttackScript::Move{kBossHome, 60};
  script.flipResetAt = 61;
  script.hoverPeriod = 80;
  script.hoverAfter = 60;
  script.barrageAt = 120;
  script.finishDelay = finishDelay;
}

void Boss_Havil_SC06::InitBarrage() {
  // Loaded with the fight, not at a phase's start.
  const eng::ResourceRef<BarrageProfile>* refs[] = {&barrage_p1, &barrage_p2, &barrage_p3, &barrage_p4};
  // Slots already filled are kept, so a second call does not fetch their profiles again.
  for (int i = 0; i < 4; ++i)
    if (!profiles_[i] && !refs[i]->Empty()) profiles_[i] = refs[i]->Get();
  HavilSpell::InitBarrage();
}

void Boss_Havil_SC06::StartBarrage() {
  HavilSpell::StartBarrage();
  phase = CardPhase::P1;
  phaseFrame = 0;
  PlayerStatus::specialCardFlag = true;
}

void Boss_Havil_SC06::UpdateBarrage() {
  // Goes past HavilSpell's own update; the script is run by hand below, so that the phase step
  // comes before it.
  BossSpellCard::UpdateBarrage();
  StepPhase();
  // The flip reset, the hover, the timeout and the finish.
  const bool wasFinished = IsFinished();
  AttackScriptRunner::OnUpdate(*this, script);
  // Clears the flag only on the step where the script call turns the card finished, not again on
  // later steps.
  if (IsFinished() && !wasFinished) PlayerStatus::specialCardFlag = false;
}

// Moves on by at most one phase per step. NextPhase zeroes phaseFrame, and the next step counts it
// to 1 and opens the new barrage; P1 alone waits until 120. If one hit drops the hit points from
// above hp_p2 to below hp_p3, P2 still gets a step: its barrage opens, then the field is cleared
// at once for P3.
void Boss_Havil_SC06::StepPhase() {
  ++phaseFrame;
  const auto open = [this](int i) {
    CreateBarrage(profiles_[i]);
    if (boss) boss->SetDamageable(true);
  };
  switch (phase) {
    case CardPhase::P1:
      if (phaseFrame == kFirstBarrageAt) open(0);
      if (currentHP <= float(hp_p2)) NextPhase(CardPhase::P2);
      break;
    case CardPhase::P2:
      if (phaseFrame == 1) open(1);
      if (currentHP <= float(hp_p3)) NextPhase(CardPhase::P3);
      break;
    case CardPhase::P3:
      if (phaseFrame == 1) open(2);
      if (currentHP <= float(hp_p4)) NextPhase(CardPhase::P4);
      break;
    case CardPhase::P4:
      if (phaseFrame == 1) open(3);
      break;
  }
}

void Boss_Havil_SC06::NextPhase(CardPhase next) {
  if (boss) boss->ClearField(true, false, true);
  phase = next;
  phaseFrame = 0;
}

void Boss_Havil_SC06::TakeDamage(const DamageInfo& info) {
  if (!GameContext::bombActive) {
    HavilSpell::TakeDamage(info);
  } else if (phase != CardPhase::P4) {
    // Thirds is static, so it serves here without the BombHardened base: 30 normal and 60 spell
    // damage become 10 and 20, with damageCount unchanged.
    HavilSpell::TakeDamage(BombHardened<HavilSpell>::Thirds(info));
  }
}

void RegisterHavilTypes() {
  ENG_REGISTER_COMPONENT(Boss_Havil);
  ENG_REGISTER_COMPONENT(BossLSC_Havil);
  ENG_REGISTER_COMPONENT(Boss_Havil_NSC01);
  ENG_REGISTER_COMPONENT(Boss_Havil_NSC02);
  ENG_REGISTER_COMPONENT(Boss_Havil_NSC03);
  ENG_REGISTER_COMPONENT(Boss_Havil_NSC04);
  ENG_REGISTER_COMPONENT(Boss_Havil_SC01);
  ENG_REGISTER_COMPONENT(Boss_Havil_SC02);
  ENG_REGISTER_COMPONENT(Boss_Havil_SC03);
  ENG_REGISTER_COMPONENT(Boss_Havil_SC04);
  ENG_REGISTER_COMPONENT(Boss_Havil_SC05);
  ENG_REGISTER_COMPONENT(Boss_Havil_SC06);
  ENG_REGISTER_COMPONENT(Boss_Havil_FSC01);
  ENG_REGISTER_COMPONENT(Boss_Havil_FSC02);
  ENG_REGISTER_COMPONENT(Boss_Havil_FSC03);
}

}  // namespace qv
