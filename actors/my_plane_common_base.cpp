#include "actors/my_plane_common_base.h"

#include <algorithm>

#include "actors/boss_common_base.h"
#include "actors/my_plane_buff_controller.h"
#include "effects/common_effect_spawner.h"
#include "engine/game_object.h"
#include "stg/game_context.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"

namespace qv {

void MyPlaneCommonBase::OnInitialized() {
  MyPlaneObject::OnInitialized();
  const CharacterShotTable& t = ShotTable();
  focusedSpeed = t.focusedSpeed;
  normalSpeed = t.normalSpeed;
  if (!buffController.Get())
    if (auto* buff = GetGameObject()->GetComponentInChildren<MyPlaneBuffController>(true)) buffController = buff;
}

void MyPlaneCommonBase::OnSpawn() {
  MyPlaneObject::OnSpawn();
  isFocused = false;
  focusBlend = 0.0f;
}

void MyPlaneCommonBase::OnUpdate() {
  MyPlaneObject::OnUpdate();
  if (lifeState == PlaneLifeState::PreDead) {
    UpdateSubPlanes(false);
    // The plane is saved whether or not the cast succeeds.
    if ((inputReader.IsBombPressed() || GameContext::autoPreDeadSpell) && CanBomb()) {
      lifeState = PlaneLifeState::Alive;
      CastBomb(true);
    }
  } else if (lifeState == PlaneLifeState::Alive) {
    UpdateSubPlanes(true);
    UpdateShootAndBomb();
  }
}

void MyPlaneCommonBase::UpdateSubPlanes(bool readFocus) {
  if (readFocus) isFocused = inputReader.IsFocusHeld();
  focusBlend = std::clamp(focusBlend + (isFocused ? 0.2f : -0.2f), 0.0f, 1.0f);
}

void MyPlaneCommonBase::UpdateShootAndBomb() {
  if (!CanAct()) return;
  if (inputReader.IsShotHeld()) Shoot();
  if (inputReader.IsBombPressed()) {
    if (IsGreenBuffRunning()) AbsorbBuffHit();
    else if (CanBomb()) CastBomb(false);
  }
}

void MyPlaneCommonBase::Shoot() {
  if (ShootingHeld()) return;
  const CharacterShotTable& t = ShotTable();
  const std::int32_t f = GetFrameTime();
  if (f % t.mainShotEvery == 0) FireMainShot();
  if (f % t.optionShotEvery == 0) {
    ++optionVolleys;
    FireOptions();
  }
}

void MyPlaneCommonBase::FireMainShot() {
  ++mainVolleys;
  SoundEffects::QueueSE("se_plst00");
}

bool MyPlaneCommonBase::CanBomb() const {
  if (GameContext::debugInvincible) return true;
  return PlayerStatus::spellcardEnabled && PlayerStatus::spellcardCount > 0;
}

void MyPlaneCommonBase::CastBomb(bool fromPreDead) {
  if (!TryCastSpell(inputReader.IsFocusHeld(), fromPreDead)) return;
  PlayerStatus::UseSpellcard();
  MarkBombInSpellCard();
}

void MyPlaneCommonBase::MarkBombInSpellCard() {
  // The boss base tells no attack kind apart, so any attack of a live boss counts.
  if (GameContext::bossFightActive && GameContext::currentBoss.Get()) PlayerStatus::bombDuringSpellCard = true;
}

void MyPlaneCommonBase::AfterDeath(const eng::Vec3& position) {
  CommonEffectSpawner::SpawnColorInverseCircle(position.x, position.y, position.z);
  MyPlaneObject::AfterDeath(position);
}

void MyPlaneCommonBase::OnStageStart() {
  MyPlaneObject::OnStageStart();
  focusBlend = 0.0f;
}

void MyPlaneCommonBase::UpdateBuffStep() {
  if (MyPlaneBuffController* b = buffController.Get()) b->UpdateBuff();
}

bool MyPlaneCommonBase::IsGreenBuffRunning() const {
  const MyPlaneBuffController* b = buffController.Get();
  return b && b->GetBuffType() == StarBuffType::Green;
}

void MyPlaneCommonBase::AbsorbBuffHit() {
  if (MyPlaneBuffController* b = buffController.Get()) b->AbsorbHit();
}

void MyPlaneCommonBase::ClearBuffWithoutBonus() {
  if (MyPlaneBuffController* b = buffController.Get(); b && b->GetBuffType() != StarBuffType::None) b->ClearBuff();
}

void MyPlaneCommonBase::EndBuffWithBonus() {
  if (MyPlaneBuffController* b = buffController.Get()) b->EndBuff(true);
}

void MyPlane_Taskel::SetBeamMode(bool on) {
  isBeamFiring = on;
  focusedSpeed = on ? 0.8f : 2.0f;
  normalSpeed = on ? 1.6f : 5.0f;
}

}  // namespace qv
