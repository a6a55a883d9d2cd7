/*
 * Drives a player plane step by step: focus, options, shots, bombs, buffs and what a death costs.
 * OnUpdate runs the base step and then branches on lifeState: an Alive plane shoots and bombs, one
 * in PreDead can still save itself with a bomb. UpdateSubPlanes settles isFocused and focusBlend
 * before UpdateShootAndBomb uses them, and the overrides of the single planes rely on that order.
 * Options are kept as references that can go empty, so layouts and angles are chosen by the number
 * of live ones. Missing template parts are logged once and skipped.
 */
#include "actors/my_plane_common_base.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "actors/boss_common_base.h"
#include "actors/item_drop.h"
#include "actors/my_bullet_object.h"
#include "actors/my_plane_buff_controller.h"
#include "actors/my_plane_graze.h"
#include "actors/my_sub_plane.h"
#include "barrage/stage_flow_tasks.h"
#include "effects/common_effect_spawner.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_run.h"
#include "stg/item_object.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"

namespace qv {

void ShootPosInfo::Describe(eng::FieldList<ShootPosInfo>& f) {
  f.Add("transform", &ShootPosInfo::transform).Add("speedDir", &ShootPosInfo::speedDir);
}

void MyPlaneCommonBase::Describe(eng::FieldList<MyPlaneCommonBase>& f) {
  f.Base<MyPlaneObject>()
      .Add("mainBulletTemplate", &MyPlaneCommonBase::mainBulletTemplate)
      .Add("subPlaneTemplate", &MyPlaneCommonBase::subPlaneTemplate)
      .Add("mainShootPosInfo", &MyPlaneCommonBase::mainShootPosInfo)
      .Add("subPlanePosList", &MyPlaneCommonBase::subPlanePosList)
      .Add("subPlaneHolder", &MyPlaneCommonBase::subPlaneHolder)
      .Add("spellCtrlInfo", &MyPlaneCommonBase::spellCtrlInfo)
      .Add("grazeObj", &MyPlaneCommonBase::grazeObj);
}

void MyPlane_Velda::Describe(eng::FieldList<MyPlane_Velda>& f) {
  f.Base<MyPlaneCommonBase>()
      .Add("slowSubPlanes", &MyPlane_Velda::slowSubPlanes)
      .Add("subPlane_Brontel", &MyPlane_Velda::subPlane_Brontel);
}

void MyPlane_Velda::UpdateSubPlanes(bool readFocus) {
  MyPlaneCommonBase::UpdateSubPlanes(readFocus);
  // Runs after the base call, which has just worked out the focus values passed on here.
  if (MySubPlane_Velda_Brontel* b = subPlane_Brontel.Get()) b->UpdateFocus(isFocused, focusBlend);
}

void MyPlane_Velda::SetMoveAnimState(MoveAnimState state) {
  MyPlaneCommonBase::SetMoveAnimState(state);
  if (MySubPlane_Velda_Brontel* b = subPlane_Brontel.Get()) b->SetMoveAnimState(state);
}

void MyPlaneCommonBase::LogFaultOnce(std::string_view fault) const {
  // Keyed by plane and fault together, so the same fault on two planes gives two lines, while one
  // repeated on each volley gives one.
  static std::set<std::pair<std::string, std::string>> reported;
  const std::string& plane = GetGameObject()->GetName();
  if (reported.emplace(plane, std::string(fault)).second)
    eng::Log::Error("{0}: {1}; that part of its shooting is skipped", plane, fault);
}

void MyPlaneCommonBase::OnInitialized() {
  MyPlaneObject::OnInitialized();
  spellCtrlInfo.BindPlane(this);
  if (MyPlaneGraze* graze = grazeObj.Get()) graze->Bind(this);
  if (MySubPlaneHolder* holder = subPlaneHolder.Get()) holder->Bind(this);
  // The speeds come from the character's table and overwrite whatever the object held before.
  const CharacterShotTable& t = ShotTable();
  focusedSpeed = t.focusedSpeed;
  normalSpeed = t.normalSpeed;
  // A controller named by the template wins; the search among the children is the fallback.
  if (!buffController.Get())
    if (auto* buff = GetGameObject()->GetComponentInChildren<MyPlaneBuffController>(true)) buffController = buff;
  if (MyPlaneBuffController* buff = buffController.Get()) {
    // The spent shield: bullets around turn into items, a short invincibility.
    buff->onShieldSpent = [](MyPlaneBuffController*) {
      // The hook is a plain function pointer and cannot capture this plane, so it asks the context
      // for the current one.
      MyPlaneObject* plane = GameContext::player.Get();
      if (!plane) return;
      StartBulletClear(plane->GetTransform()->GetPosition(), true);
      plane->SetInvincible(30, true);
    };
  }
}

void MyPlaneCommonBase::OnSpawn() {
  MyPlaneObject::OnSpawn();
  isFocused = false;
  focusBlend = 0.0f;
  // Comes after the focus reset, because the rebuild passes isFocused to new options and sets the
  // blend from it.
  RebuildSubPlanes(false);
}

void MyPlaneCommonBase::OnUpdate() {
  MyPlaneObject::OnUpdate();
  if (lifeState == PlaneLifeState::PreDead) {
    // The options keep following, but the focus key is not read, so isFocused stays as it was
    // before the hit.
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
  // Spells run on through PreDead as well, and after a cast made in this same step.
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
  // An empty spell slot counts as a refusal, so the caller charges no bomb for it.
  if (!ctrl || !ctrl->CanCast()) return false;
  return ctrl->Cast(fromPreDead);
}

void MyPlaneCommonBase::UpdateSubPlanes(bool readFocus) {
  if (readFocus) isFocused = inputReader.IsFocusHeld();
  // The blend moves a fifth per step, so a full change between the wide and the focused layout
  // takes five steps; releasing the key halfway turns it back from where it is.
  focusBlend = std::clamp(focusBlend + (isFocused ? 0.2f : -0.2f), 0.0f, 1.0f);
  if (MySubPlaneHolder* holder = subPlaneHolder.Get()) holder->Follow();
  for (const auto& r : subPlanes) {
    if (MySubPlaneBase* s = r.Get()) {
      s->SetFocused(isFocused);
      s->SetFocusBlend(focusBlend);
    }
  }
}

// Empty references are left out, so an index into the result need not match the index in
// subPlanes.
std::vector<MySubPlaneBase*> MyPlaneCommonBase::LiveSubPlanes() const {
  std::vector<MySubPlaneBase*> out;
  out.reserve(subPlanes.size());
  for (const auto& r : subPlanes)
    if (MySubPlaneBase* s = r.Get()) out.push_back(s);
  return out;
}

MySubPlaneBase* MyPlaneCommonBase::CreateSubPlane() {
  MySubPlaneHolder* holder = subPlaneHolder.Get();
  if (!holder) {
    LogFaultOnce("no subPlaneHolder");
    return nullptr;
  }
  if (subPlaneTemplate.Empty()) {
    LogFaultOnce("no subPlaneTemplate");
    return nullptr;
  }
  auto tpl = subPlaneTemplate.Get();
  if (!tpl) {
    LogFaultOnce("subPlaneTemplate '" + subPlaneTemplate.Path() + "' does not load");
    return nullptr;
  }
  eng::GameObject* go = tpl->Instantiate(holder->GetTransform(), false);
  if (!go) return nullptr;
  auto* option = go->GetComponent<MySubPlaneBase>();
  if (!option) {
    LogFaultOnce("'" + subPlaneTemplate.Path() + "' has no option component");
    // The object already hangs under the holder, so it is removed at once and does not stay there
    // as a useless child.
    eng::DestroyImmediate(go);
    return nullptr;
  }
  return option;
}

// Adds options until the power level's number is reached, at least one and at most four, then lays
// out the whole set again. With keepPositions the options set out from where they are now;
// otherwise they start from zero. If enough options exist, only the layout and drawing order are
// refreshed.
void MyPlaneCommonBase::RebuildSubPlanes(bool keepPositions) {
  const std::int32_t target = std::clamp(powerLevel, 1, 4);
  std::vector<MySubPlaneBase*> existing = LiveSubPlanes();
  const std::size_t had = existing.size();
  if (had < static_cast<std::size_t>(target)) {
    const eng::Vec3 zero{0.0f, 0.0f, 0.0f};
    for (MySubPlaneBase* s : existing) {
      if (keepPositions)
        s->SetSpawnPosition(s->SpriteObject()->GetTransform()->GetPosition(), false);
      else
        s->SetSpawnPosition(zero, true);
    }
    // had keeps the count from before the loop. Going from 2 to 4, the new options start on
    // existing[1] and then existing[0]; going from 1 to 4, all three start on existing[0]. A
    // failed creation ends the loop and the plane flies with fewer.
    for (std::size_t k = 0; had + k < static_cast<std::size_t>(target); ++k) {
      MySubPlaneBase* s = CreateSubPlane();
      if (!s) break;
      if (had > 0) {
        // New options appear on the existing ones, the last first.
        MySubPlaneBase* from = existing[had - 1 - k % had];
        if (keepPositions)
          s->SetSpawnPosition(from->SpriteObject()->GetTransform()->GetPosition(), false);
        else
          s->SetSpawnPosition(zero, true);
        // Brings the new option's animation in line with the first one, so the set does not move
        // out of phase.
        s->SyncAnimationFrom(existing.front());
      } else if (keepPositions) {
        s->SetSpawnPosition(GetTransform()->GetPosition(), false);
      } else {
        s->SetSpawnPosition(zero, true);
      }
      s->SetFocused(isFocused);
      subPlanes.emplace_back(s);
    }
  }
  // Done once the set is complete, as the layout depends on the total count and old options change
  // slots too.
  ApplySubPlanePositions(true);
  const std::vector<MySubPlaneBase*> now = LiveSubPlanes();
  const std::vector<std::int32_t> orders =
      CharacterShooting::OptionSortingOrders(GetCharacter(), static_cast<std::int32_t>(now.size()));
  for (std::size_t i = 0; i < now.size() && i < orders.size(); ++i) now[i]->SetSortingOrder(orders[i]);
}

// The list holds one layout per option count, starting at one: three options use entry 2. Null
// means a count outside 1 to 4 or a list that is too short.
MySubPlanePosInfo* MyPlaneCommonBase::GetSubPlanePosInfo(std::int32_t count) const {
  if (count < 1 || count > 4) return nullptr;
  const auto i = static_cast<std::size_t>(count - 1);
  return i < subPlanePosList.size() ? subPlanePosList[i].Get() : nullptr;
}

void MyPlaneCommonBase::ApplySubPlanePositions(bool applySpawn) {
  const std::vector<MySubPlaneBase*> options = LiveSubPlanes();
  const auto count = static_cast<std::int32_t>(options.size());
  if (count == 0) return;
  MySubPlanePosInfo* layout = GetSubPlanePosInfo(count);
  if (!layout) {
    LogFaultOnce("no option layout for " + std::to_string(count));
    return;
  }
  for (std::size_t i = 0; i < options.size(); ++i) {
    // A layout shorter than the option count gives null here; that option keeps its old slot and
    // the rest are still placed.
    const eng::GameObject* normal = i < layout->posInfos.size() ? layout->posInfos[i].pos_normal.Get() : nullptr;
    const eng::GameObject* focus = i < layout->posInfos.size() ? layout->posInfos[i].pos_focus.Get() : nullptr;
    if (!normal || !focus) {
      LogFaultOnce("the layout for " + std::to_string(count) + " options lacks slot " + std::to_string(i + 1));
      continue;
    }
    MySubPlaneBase* s = options[i];
    s->SetSlotPositions(normal->GetTransform()->GetLocalPosition(), focus->GetTransform()->GetLocalPosition());
    s->SnapToSlot();
    // The option is put in its slot first and then moved to its stored start, so the slot is known
    // when the start applies.
    if (applySpawn) s->ApplySpawnPosition();
  }
  // The positions were snapped, so the blend jumps to its end value too instead of gliding there.
  focusBlend = isFocused ? 1.0f : 0.0f;
}

void MyPlaneCommonBase::UpdateShootAndBomb() {
  if (!CanAct()) return;
  if (inputReader.IsShotHeld()) Shoot();
  if (inputReader.IsBombPressed()) {
    // Tested before CanBomb: during the green buff the bomb key spends the shield, costs no bomb
    // and works even with none left.
    if (IsGreenBuffRunning())
      AbsorbBuffHit();
    else if (CanBomb())
      CastBomb(false);
  }
}

void MyPlaneCommonBase::Shoot() {
  if (ShootingHeld()) return;
  const CharacterShotTable& t = ShotTable();
  const std::int32_t f = GetFrameTime();
  // Goes by the plane's own frame count, not by when the key went down. With an interval of 4
  // shots leave at frames 0, 4 and 8, so a press at frame 5 waits until 8. The intervals in the
  // table must not be zero.
  if (f % t.mainShotEvery == 0) FireMainShot();
  if (f % t.optionShotEvery == 0) {
    ++optionVolleys;
    FireOptions();
  }
}

void MyPlaneCommonBase::FireMainShot() {
  ++mainVolleys;
  for (std::size_t i = 0; i < mainShootPosInfo.size(); ++i) {
    const eng::GameObject* muzzle = mainShootPosInfo[i].transform.Get();
    if (!muzzle) {
      LogFaultOnce("main shot muzzle " + std::to_string(i + 1) + " has no transform");
      continue;
    }
    MyBulletObject* shot = MyBulletObject::Take(mainBulletTemplate, GetGameObject()->GetName(), "mainBulletTemplate");
    // The muzzles share one template, so if it fails for one it fails for the rest. A missing
    // muzzle, in contrast, skips just itself.
    if (!shot) break;
    shot->Fire(muzzle->GetTransform()->GetPosition(), mainShootPosInfo[i].speedDir, this);
    shot->Spawn();
  }
  SoundEffects::QueueSE("se_plst00");
}

std::int32_t MyPlaneCommonBase::LiveSubPlaneCount() const {
  std::int32_t count = 0;
  for (const auto& r : subPlanes) count += r.Get() ? 1 : 0;
  return count;
}

// The volley paths walk the list in place: no copy per volley.
void MyPlaneCommonBase::FireOptions() {
  // The index passed on advances for live options only, so it runs from 0 to count - 1 without
  // gaps and fits the angle set for that count.
  const std::int32_t count = LiveSubPlaneCount();
  std::int32_t i = 0;
  for (const auto& r : subPlanes)
    if (MySubPlaneBase* s = r.Get())
      s->Fire(this, isFocused, CharacterShooting::OptionAngle(GetCharacter(), count, i++, isFocused));
}

void MyPlane_Velda::FireOptions() {
  if (!isFocused) {
    MyPlaneCommonBase::FireOptions();
    return;
  }
  // The focused volley comes from fixed shooters picked by power level, not from the live options.
  // An index past the list is logged and the others still fire.
  for (std::int32_t i : CharacterShooting::VeldaNeedleShooters(powerLevel)) {
    const auto k = static_cast<std::size_t>(i);
    MySubPlane_Velda_Slow* shooter = k < slowSubPlanes.size() ? slowSubPlanes[k].Get() : nullptr;
    if (!shooter) {
      LogFaultOnce("no needle shooter " + std::to_string(i + 1));
      continue;
    }
    shooter->FirePair(this);
  }
}

void MyPlane_Taskel::UpdateSubPlanes(bool readFocus) {
  // The base call comes first because the angles depend on the isFocused it reads.
  MyPlaneCommonBase::UpdateSubPlanes(readFocus);
  const std::int32_t count = LiveSubPlaneCount();
  std::int32_t i = 0;
  for (const auto& r : subPlanes)
    if (MySubPlaneBase* s = r.Get())
      s->SetShotAngle(CharacterShooting::OptionAngle(PlayerCharacter::Taskel, count, i++, isFocused));
}

// Uses the angles that UpdateSubPlanes set earlier in the same step, so the shots leave along the
// direction the options hold.
void MyPlane_Taskel::FireOptions() {
  for (const auto& r : subPlanes)
    if (MySubPlaneBase* s = r.Get()) s->FireAtOwnAngle(this, isFocused);
}

bool MyPlaneCommonBase::CanBomb() const {
  // Debug invincibility allows a bomb whatever the stock, and even where spellcards are disabled.
  if (GameContext::debugInvincible) return true;
  return PlayerStatus::spellcardEnabled && PlayerStatus::spellcardCount > 0;
}

void MyPlaneCommonBase::CastBomb(bool fromPreDead) {
  // The focus key is read directly, since isFocused is not refreshed in PreDead. A refused cast
  // returns before the bomb is charged or marked.
  if (!TryCastSpell(inputReader.IsFocusHeld(), fromPreDead)) return;
  PlayerStatus::UseSpellcard();
  MarkBombInSpellCard();
}

namespace {
bool InSpellCard() {
  const BossCommonBase* boss = GameContext::currentBoss.Get();
  // All three are needed: the fight is on, the boss still exists and it is in a spell card.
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
  CommonEffectSpawner::SpawnColorInverseCircle(position.x, position.y, position.z);
  // The next plane does not come back into the bullets that took this one.
  StartBulletClear(position, false);
  // The power falls where the plane died, so the position is passed in and not read from the
  // plane.
  LosePowerAndDrop(kMissPowerLoss, position);
  MarkMissInSpellCard();
  MyPlaneObject::AfterDeath(position);
}

void MyPlaneCommonBase::StartBulletClear(const eng::Vec3& centre, bool dropItems) {
  BulletClearCircleTask::Run({centre.x, centre.y}, 2.0f, 15.0f, 30, dropItems, false);
}

void MyPlaneCommonBase::LosePowerAndDrop(std::int32_t amount, const eng::Vec3& position) {
  const std::int32_t before = PlayerStatus::power;
  PlayerStatus::AddPower(-amount);
  // Measured from the status instead of taken from amount, so that if AddPower limits the loss,
  // only what is really gone is scattered.
  const std::int32_t lost = before - PlayerStatus::power;
  if (lost < 2) return;
  // Each item gives back 2 power, and an odd point is not returned: losing 7 drops 3 items. The
  // check above ensures at least one item.
  const std::int32_t n = lost / 2;
  // An upward fan 11.4 degrees apart, squeezed into 80 degrees when wider.
  const float width = static_cast<float>(n - 1) * kPowerFanStep;
  // Eight items span 79.8 degrees and keep the 11.4 step, from -129.9 to -50.1. Nine would span
  // 91.2, so the step becomes 80 / 8 = 10, from -130 to -50. A single item has width 0, so the
  // division is never by zero.
  const float step = width <= kPowerFanMaxWidth ? kPowerFanStep : kPowerFanMaxWidth / static_cast<float>(n - 1);
  const float first = width <= kPowerFanMaxWidth ? -width / 2.0f - 90.0f : -90.0f - kPowerFanMaxWidth / 2.0f;
  for (std::int32_t i = 0; i < n; ++i) {
    ItemObject* item = DropItemCtrl::TakeItem(DropItemType::PowerPoint);
    if (!item) return;
    item->SetPositionAndRotation({position.x, position.y, 0.0f}, eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Sets the item's ordinary motion first; the values below replace parts of it and would be
    // lost in the other order.
    item->InitMotion();
    const float direction = first + step * static_cast<float>(i);
    item->SetMoveDirection(direction);
    item->SetSpeed(kPowerItemSpeed);
    // The acceleration points against the launch direction, so the item slows down as it flies
    // out; its strength stays the item's own.
    item->SetAccel(item->accel, direction + 180.0f);
    item->motionSet = true;
    item->Spawn();
  }
}

void MyPlaneCommonBase::OnStageStart() {
  MyPlaneObject::OnStageStart();
  if (MySubPlaneHolder* holder = subPlaneHolder.Get()) holder->ResetPosition();
  // If focus is held as the stage starts, the options close in again over five steps.
  focusBlend = 0.0f;
  for (MySubPlaneBase* s : LiveSubPlanes()) s->ResetPosition();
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
  // Null covers an empty slot, another kind of spell and a border that is not running, so callers
  // need one test.
  auto* border = dynamic_cast<MySpellCtrl_Wenla*>(spellCtrlInfo.spell_fast.Get());
  return border && border->borderActive ? border : nullptr;
}

// A running border takes the hit in place of the plane: it ends, and the base hit handling is not
// reached.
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

// Overwrites the speeds that OnInitialized took from the shot table. Switching off writes the
// fixed 2.0 and 5.0 and does not read the table again, so a change of speed there has to be
// repeated here.
void MyPlane_Taskel::SetBeamMode(bool on) {
  isBeamFiring = on;
  focusedSpeed = on ? 0.8f : 2.0f;
  normalSpeed = on ? 1.6f : 5.0f;
}

}  // namespace qv
