#include "actors/my_plane_common_base.h"

#include <algorithm>

#include "actors/boss_common_base.h"
#include "actors/my_plane_buff_controller.h"
#include "actors/my_plane_graze.h"
#include "barrage/stage_flow_tasks.h"
#include "effects/common_effect_spawner.h"
#include "engine/game_object.h"
#include "stg/game_context.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"

namespace qv {

void MyPlaneCommonBase::Describe(eng::FieldList<MyPlaneCommonBase>& f) {
  f.Base<MyPlaneObject>().Add("spellCtrlInfo", &MyPlaneCommonBase::spellCtrlInfo).Add("grazeObj", &MyPlaneCommonBase::grazeObj);
}

void MyPlaneCommonBase::OnInitialized() {
  MyPlaneObject::OnInitialized();
  spellCtrlInfo.BindPlane(this);
  if (MyPlaneGraze* graze = grazeObj.Get()) graze->Bind(this);
  const CharacterShotTable& t = ShotTable();
  focusedSpeed = t.focusedSpeed;
  normalSpeed = t.normalSpeed;
  if (!buffController.Get())
    if (auto* buff = GetGameObject()->GetComponentInChildren<MyPlaneBuffController>(true)) buffController = buff;
  if (MyPlaneBuffController* buff = buffController.Get()) {
    // The spent shield: bullets around turn into items, a short invincibility.
    buff->onShieldSpent = [](MyPlaneBuffController*) {
      MyPlaneObject* plane = GameContext::player.Get();
      if (!plane) return;
      const eng::Vec3 p = plane->GetTransform()->GetPosition();
      BulletClearCircleTask::Run({p.x, p.y}, 2.0f, 15.0f, 30, true, false);
      plane->SetInvincible(30, true);
    };
  }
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
  if (lifeState != PlaneLifeState::Dead) spellCtrlInfo.UpdateSpells();
}

void MyPlaneCommonBase::UpdateCollider() {
  MyPlaneObject::UpdateCollider();
  if (MyPlaneGraze* graze = grazeObj.Get()) graze->UpdateShape();
}

void MyPlaneCommonBase::CheckGraze(ObjList<BulletObject>& enemyBullets) {
  if (MyPlaneGraze* graze = grazeObj.Get()) graze->CheckBullets(enemyBullets);
}

bool MyPlaneCommonBase::TryCastSpell(bool focused, bool fromPreDead) {
  MySpellCtrl* ctrl = spellCtrlInfo.For(focused);
  if (!ctrl || !ctrl->CanCast()) return false;
  return ctrl->Cast(fromPreDead);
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

namespace {
bool InSpellCard() {
  const BossCommonBase* boss = GameContext::currentBoss.Get();
  return GameContext::bossFightActive && boss && boss->IsInSpellCard();
}
}  // namespace

void MyPlaneCommonBase::MarkBombInSpellCard() {
  if (InSpellCard()) PlayerStatus::bombDuringSpellCard = true;
}

void MyPlaneCommonBase::MarkMissInSpellCard() {
  if (InSpellCard()) PlayerStatus::hitDuringSpellCard = true;
}

void MyPlaneCommonBase::AfterDeath(const eng::Vec3& position) {
  MarkMissInSpellCard();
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

MySpellCtrl_Wenla* MyPlane_Wenla::RunningBorder() const {
  auto* border = dynamic_cast<MySpellCtrl_Wenla*>(spellCtrlInfo.spell_fast.Get());
  return border && border->borderActive ? border : nullptr;
}

void MyPlane_Wenla::OnHit() {
  if (MySpellCtrl_Wenla* border = RunningBorder())
    border->EndBorder();
  else
    MyPlaneCommonBase::OnHit();
}

void MyPlane_Wenla::OnStageClear() {
  MyPlaneCommonBase::OnStageClear();
  if (MySpellCtrl_Wenla* border = RunningBorder()) border->EndBorder();
}

void MyPlane_Taskel::SetBeamMode(bool on) {
  isBeamFiring = on;
  focusedSpeed = on ? 0.8f : 2.0f;
  normalSpeed = on ? 1.6f : 5.0f;
}

}  // namespace qv
