#include "stages/st01/oyla.h"

#include "data/profiles.h"
#include "engine/template.h"
#include "stg/game_context_plane.h"

namespace qv {

namespace {
// x from -50 to 50, y from 100 to 150.
constexpr eng::Vec4 kHomeRect{-50.0f, 100.0f, 100.0f, 50.0f};
constexpr eng::Vec2 kHome{0.0f, 112.0f};

std::string EndDialogKey() {
  return DialogProfileLocator::GetBossEndDialogName(Boss_Oyla::kDialogStage, GameContext::GetCurrentPlaneType())
      .value_or(std::string());
}
}  // namespace

void Boss_Oyla::OnSpawn() {
  endDialogKey = EndDialogKey();
  BossCommonBase::OnSpawn();
}

void BossLSC_Oyla::OnSpawn() {
  endDialogKey = EndDialogKey();
  BossLSCBase::OnSpawn();
}

OylaNonSpell::OylaNonSpell(std::int32_t period, std::int32_t finishDelay) {
  script.barrageAt = 1;
  script.ringMove = AttackScript::RingMove{period, 0, 3.0f, kHomeRect, 20.0f, 100.0f};
  script.finishDelay = finishDelay;
}

OylaSpell::OylaSpell(const char* cardKey, std::int32_t cardBonus, bool startMove, std::int32_t barrageFrame,
                     std::int32_t finishDelay, bool idleAtEnd)
    : idleAtEnd_(idleAtEnd) {
  key = cardKey;
  bonus = cardBonus;
  if (startMove) script.startMove = AttackScript::Move{kHome, 60};
  script.flipResetAt = 90;
  script.hoverPeriod = 80;
  script.hoverAfter = 5;
  script.barrageAt = barrageFrame;
  script.poses = {{90, BossAnimState::Attack}};
  script.finishDelay = finishDelay;
}

void OylaSpell::EndBarrage(bool clearBullets) {
  ScriptedSpellCard::EndBarrage(clearBullets);
  if (idleAtEnd_ && boss) boss->SetAnimState(BossAnimState::Idle);
}

void Boss_Oyla_SC01::UpdateBarrage() {
  BossSpellCard::UpdateBarrage();
  const std::int32_t f = frameCounter;
  if (!IsEnded() && boss) {
    if (f >= 90 && (f - 90) % kPoseCycle == 0) boss->SetAnimState(BossAnimState::Attack);
    if (f >= 330 && (f - 330) % kPoseCycle == 0) boss->SetAnimState(BossAnimState::Idle);
  }
  AttackScriptRunner::OnUpdate(*this, script);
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
