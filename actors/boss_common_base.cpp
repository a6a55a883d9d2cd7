/*
 * Moves, animates and damages the boss and leads it through its attacks. OnInitialized lines up
 * the attacks of its lives in barrageList, OnSpawn sets the opening, and OnUpdate then hands each
 * step to the run for its sequence. fightState names the stage of the fight and stateFrame counts
 * the steps in it, so a change of state goes with a counter set to 0. A running attack reports
 * back in two ways: it calls OnBarrageEnded as it ends, for drops and bars, and RunAttacks polls
 * IsFinished before moving on.
 */
#include "actors/boss_common_base.h"

#include <algorithm>
#include <cmath>

#include "actors/boss_barrage.h"
#include "actors/item_drop.h"
#include "effects/effect_factory.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "stg/bullet_object.h"
#include "stg/effect_object.h"
#include "stg/emitter_object.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_fight.h"
#include "stg/game_context_plane.h"
#include "stg/logic_task.h"
#include "stg/my_bullet_object_base.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"
#include "stg/stage_registry.h"
#include "stg/stg_math.h"
#include "stg/stg_random.h"
#include "stg/time_controller.h"

namespace qv {

namespace {
// Null when no presentation is installed. The fight must run without one, so callers check it.
BossPresentation* Show() { return BossPresentation::installed; }

float Length(eng::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

// One attack alone, in either slot, makes a single life.
bool BossLife::IsDouble() const { return barrage1.Get() && barrage2.Get(); }

DropItemCtrl* BossLife::GetDrops() const { return GetGameObject()->GetComponent<DropItemCtrl>(); }

// ---- body ----

void BossObject::OnSpawn() {
  // SetFlipX and SetAnimState ignore a dead boss, so the flag has to be down before the fight.
  isDead = false;
  collisionDisabled_ = false;
  if (ObjController* objects = StageRegistry::Objects()) objects->AddEnemy(this);
}

void BossObject::OnDespawn() {
  if (ObjController* objects = StageRegistry::Objects()) objects->RemoveEnemy(this);
}

// A boss can be destroyed without a despawn, and the enemy list must not go on naming it.
void BossObject::OnDestroyed() {
  if (ObjController* objects = StageRegistry::Objects()) objects->RemoveEnemy(this);
}

void BossObject::OnUpdate() {
  // The boss's first step sweeps away the stage's shots, which leave no items, and its other
  // enemies.
  if (frameTime == 1) ClearField(true, false, false);
  UpdateMovement();
  // Comes after the movement because it reads the velocity set there.
  UpdateMoveAnimation();
}

// Sets no brake: UpdateMovement works it out from the speed and the distance left.
void BossObject::MoveTo(eng::Vec2 point, float speed) {
  targetPosition = point;
  moveSpeed = speed;
}

// Spreads the way over about n steps with an even slowdown to rest. The mean speed is half the
// first one, so the first is 2d / n: for d = 100 and n = 50 that is 4, with a brake of -0.08 per
// step.
void BossObject::MoveToInFrames(eng::Vec2 point, std::int32_t n) {
  targetPosition = point;
  if (n <= 0) {
    // Nothing to spread the way over: there at once.
    const eng::Vec3 p = GetTransform()->GetPosition();
    GetTransform()->SetPosition({point.x, point.y, p.z});
    moveSpeed = moveAccel = 0.0f;
    velocity = {0.0f, 0.0f};
    return;
  }
  const eng::Vec3 p = GetTransform()->GetPosition();
  const float d = Length(point - eng::Vec2{p.x, p.y});
  const float n2 = float(n * n);
  moveAccel = -2.0f * d / n2;
  moveSpeed = 2.0f * d / float(n);
}

// Takes one braking step towards targetPosition, or lands on it when it is no further than one
// step away. The brake is worked out anew from the distance left: at 100 away and speed 4 it is 16
// / -200 = -0.08, so the next step starts 96 away at 3.92. A target or speed changed on the way
// therefore still ends in a stop at the target.
void BossObject::UpdateMovement() {
  eng::Transform* t = GetTransform();
  const eng::Vec3 p3 = t->GetPosition();
  const eng::Vec2 p{p3.x, p3.y};
  const eng::Vec2 delta = targetPosition - p;
  const float dist = Length(delta);
  if (dist > std::abs(moveSpeed)) {
    const eng::Vec2 dir = dist <= 0.00001f ? eng::Vec2{0.0f, 0.0f} : delta / dist;
    // dist is above abs(moveSpeed) here, hence above 0, so the division is defined.
    moveAccel = moveSpeed * moveSpeed / (-2.0f * dist);
    if (moveSpeed < 0.0f) moveSpeed = 0.0f;
    velocity = dir * moveSpeed;
    t->SetPosition({p.x + velocity.x, p.y + velocity.y, p3.z});
    moveSpeed += moveAccel;
  } else {
    t->SetPosition({targetPosition.x, targetPosition.y, 0.0f});
    moveSpeed = moveAccel = 0.0f;
    velocity = {0.0f, 0.0f};
  }
}

// Sways the target by 10 in y, up at the start of the period and back at its half: with period
// 120, at frameTime 120 and 180. It acts only when the boss is nearly at rest, so it does not
// disturb a running move.
void BossObject::HoverWith(std::int32_t period, float speed) {
  if (moveSpeed >= 0.01f || period <= 0) return;
  const std::int32_t t = frameTime % period;
  if (t == 0) {
    targetPosition.y += 10.0f;
    moveSpeed = speed;
  } else if (t == period / 2) {
    targetPosition.y -= 10.0f;
    moveSpeed = speed;
  }
}

// rect holds a corner and a size: {-100, 300, 200, 60} asks for x from -100 to 100 and y from 300
// to 360.
void BossObject::RandomMoveInRect(float speed, eng::Vec4 rect) {
  const float x = float(StgRandom::RangeInclusiveFromFloats(rect.x, rect.x + rect.z));
  const float y = float(StgRandom::RangeInclusiveFromFloats(rect.y, rect.y + rect.w));
  MoveTo({x, y}, speed);
}

void BossObject::RandomMoveEvery(std::int32_t n, float speed, eng::Vec4 rect) {
  if (n > 0 && frameTime % n == 0) RandomMoveInRect(speed, rect);
}

// Draws points in rect until one lies between min and max away from the boss, comparing squares to
// spare the root. From (0, 400) with 30 and 80, the pick (40, 430) gives 2500, between 900 and
// 6400, and is taken.
void BossObject::RandomMoveInRectRing(float speed, eng::Vec4 rect, float min, float max) {
  const eng::Vec3 p = GetTransform()->GetPosition();
  eng::Vec2 pick{0.0f, 0.0f};
  // The cap keeps an unreachable ring from looping forever. After 50 misses the last pick is used
  // even though it lies outside the ring.
  for (int i = 0; i < 50; ++i) {
    pick = {float(StgRandom::RangeInclusiveFromFloats(rect.x, rect.x + rect.z)),
            float(StgRandom::RangeInclusiveFromFloats(rect.y, rect.y + rect.w))};
    const float dx = pick.x - p.x, dy = pick.y - p.y, s = dx * dx + dy * dy;
    if (min * min < s && s < max * max) break;
  }
  MoveTo(pick, speed);
}

void BossObject::RandomMoveInRingEvery(std::int32_t n, float speed, eng::Vec4 rect, float min, float max) {
  if (n > 0 && frameTime % n == 0) RandomMoveInRectRing(speed, rect, min, max);
}

void BossObject::SetFlipX(bool flip) {
  if (isDead) return;
  flipped = flip;
  EnemyObject::SetFlipX(flip);
}

void BossObject::SetAnimState(BossAnimState s) {
  // Asking for the current state changes nothing, so callers may ask on each step without
  // restarting the animation.
  if (isDead || s == animState) return;
  // Kept up to date even without an animator, since UpdateMoveAnimation reads it.
  animState = s;
  eng::Animator* a = anim.Get();
  if (!a) return;
  const std::string current = a->GetCurrentStateName(0);
  // Held within 0 and 1, so that 1 - t below is a valid starting point.
  const float t = std::clamp(float(a->GetCurrentNormalizedTime(0)), 0.0f, 1.0f);
  switch (s) {
    case BossAnimState::Attack: a->Play("attack_begin", 0, 0.0f); break;
    case BossAnimState::Move:
      // Turning back halfway out of the move keeps the pose where it stands.
      a->Play("move_begin", 0, current == "move_end" ? 1.0f - t : 0.0f);
      break;
    case BossAnimState::Idle:
      // A turn broken off at 0.3 of move_begin starts move_end at 0.7, so the pose does not jump.
      if (current == "move_begin")
        a->Play("move_end", 0, 1.0f - t);
      else if (current == "move_stay")
        a->Play("move_end", 0, 0.0f);
      else if (current == "attack_begin")
        a->Play("idle", 0, 0.0f);
      else
        return;
      break;
  }
  a->Update(0.0f);  // the pose shows on this frame
}

// Facing follows even a slow drift, but the move animation needs more than 0.7 per step sideways.
// Slower than that, the boss goes back to idle unless it is attacking; an attack pose gives way
// only to a fast move.
void BossObject::UpdateMoveAnimation() {
  const float vx = velocity.x;
  if (std::abs(vx) > 0.001f) {
    // With art that faces left, moving left needs no flip and moving right does.
    SetFlipX(vx < 0.0f ? !m_DefaultMoveAnimIsLeft : m_DefaultMoveAnimIsLeft);
  } else if (m_DontFlipWhenNotMove) {
    SetFlipX(false);
  }
  if (std::abs(vx) > 0.7f)
    SetAnimState(BossAnimState::Move);
  else if (animState != BossAnimState::Attack)
    SetAnimState(BossAnimState::Idle);
}

// Removes other enemies and the enemy side's emitters in every case; the flags add the bullets,
// the items those leave, and the charge effects.
void BossObject::ClearField(bool clearBullets, bool bulletsLeaveItems, bool removeChargeEffects) {
  ObjController* objects = StageRegistry::Objects();
  if (!objects) return;
  // Despawns only blank slots, so the lists can be walked meanwhile.
  for (std::size_t i = 0; i < objects->emitterList.size(); ++i) {
    EmitterObject* e = objects->emitterList[i];
    // A null is a blank slot. Emitters of the stage and of the player's side stay.
    if (e && !e->IsStageEmitter() && !e->GetIsPlayerSide()) {
      e->Despawn();
      e->Recycle();
    }
  }
  for (std::size_t i = 0; i < objects->enemyList.size(); ++i) {
    EnemyObject* e = objects->enemyList[i];
    // The boss is in this list itself, added by OnSpawn, and must not remove itself.
    if (e && e != this) {
      // Killed without drops or death events.
      e->Despawn();
      e->Recycle();
    }
  }
  if (clearBullets)
    for (std::size_t i = 0; i < objects->bulletList.size(); ++i)
      if (BulletObject* b = objects->bulletList[i]) b->Erase(bulletsLeaveItems);
  if (removeChargeEffects)
    for (std::size_t i = 0; i < objects->effectList.size(); ++i) {
      EffectObject* fx = objects->effectList[i];
      if (fx && fx->effectName == "charge") {
        fx->Despawn();
        fx->Recycle();
      }
    }
}

// Gathers the step's hits into one TakeDamage call and one sound. Two normal shots of 5 and a
// spell shot of 20 give 10 normal, 20 spell and a count of 3. IsAlive turns false when the last
// attack ends, so shots pass through a drifting, beaten boss.
void BossObject::CheckPlayerBulletHits(ObjList<MyBulletObjectBase>& playerBullets) {
  if (!IsAlive() || IsCollisionDisabled()) return;
  DamageInfo info;
  for (MyBulletObjectBase* shot : playerBullets) {
    if (!shot || !shot->CanHit() || !shot->HitTestObject(this)) continue;
    // Read before the shot is told of its hit, so the sum uses its damage as it was at the
    // contact.
    const float damage = shot->GetEffectiveDamage();
    shot->OnHitEnemy(this);
    if (shot->IsSpell())
      info.spellDamage += damage;
    else
      info.normalDamage += damage;
    ++info.damageCount;
  }
  if (info.damageCount == 0) return;
  SoundEffects::QueueSE("se_damage01");
  TakeDamage(info);
}

// ---- last-spell hand-over ----

void BossLSC::SpawnLastSpellCard(std::int32_t frame) {
  auto task = LogicTask::Create<LastSpellSpawnTask>(formTemplate, lifeTemplate, frame);
  // The task holds its own copy of the maker, because the boss leaves right after this call and
  // the spawn must not depend on this component.
  if (lscTemplate) task->make = [make = lscTemplate]() -> BaseObject* { return make(); };
  task->Start();
}

void BossLife::Describe(eng::FieldList<BossLife>& f) {
  f.Add("barrage1", &BossLife::barrage1).Add("barrage2", &BossLife::barrage2);
}

void BossLifeHolder::Describe(eng::FieldList<BossLifeHolder>& f) {
  f.Add("lifes", &BossLifeHolder::lifes)
      .Add("rank", &BossLifeHolder::rank)
      .Add("lifeProfile", &BossLifeHolder::lifeProfilePath);
}

// Loads the profile on first use and keeps it. The result is null when no path is set, and a load
// that gave nothing is tried again on the next call.
const BossLifeProfile* BossLifeHolder::GetLifeProfile() {
  if (!lifeProfile && !lifeProfilePath.Empty()) lifeProfile = lifeProfilePath.Get();
  return lifeProfile.get();
}

void BossCommonBase::Describe(eng::FieldList<BossCommonBase>& f) {
  f.Add("m_BGMName", &BossCommonBase::m_BGMName)
      .Add("m_StartPosition", &BossCommonBase::m_StartPosition)
      .Add("m_DefaultMoveAnimIsLeft", &BossCommonBase::m_DefaultMoveAnimIsLeft)
      .Add("m_DontFlipWhenNotMove", &BossCommonBase::m_DontFlipWhenNotMove)
      .Add("anim", &BossCommonBase::anim)
      .Add("m_EndEffect_Small", &BossCommonBase::m_EndEffect_Small)
      .Add("m_EndEffect_Big", &BossCommonBase::m_EndEffect_Big)
      .Add("startDestPosition", &BossCommonBase::startDestPosition)
      .Add("startMoveFrameTime", &BossCommonBase::startMoveFrameTime);
}

void BossLSCBase::Describe(eng::FieldList<BossLSCBase>& f) {
  f.Base<BossCommonBase>().Add("spawnEffBarrage", &BossLSCBase::spawnEffBarrage);
}

void RegisterBossTypes() {
  ENG_REGISTER_COMPONENT(BossLife);
  ENG_REGISTER_COMPONENT(BossLifeHolder);
  ENG_REGISTER_COMPONENT(BossLSC);
}

// ---- sequencer ----

void BossCommonBase::OnPreInitialize() {
  GetTransform()->SetPosition({m_StartPosition.x, m_StartPosition.y, 0.0f});
  // The target starts where the boss stands, so it rests there until it is given a move.
  targetPosition = m_StartPosition;
}

// Gets the attacks ready for the fight. The order matters: InitBarrage copies totalHP into
// currentHP and looks up titles by rank, so the profile's numbers, the boss and the rank must be
// in place before it runs.
void BossCommonBase::OnInitialized() {
  if (!lifeHolder_.Get()) {
    eng::Transform* t = GetTransform();
    for (int i = 0; i < t->GetChildCount() && !lifeHolder_.Get(); ++i)
      lifeHolder_ = t->GetChild(i)->GetGameObject()->GetComponent<BossLifeHolder>();
  }
  BossLifeHolder* holder = lifeHolder_.Get();
  // Leaves barrageList empty, which OnSpawn takes as a boss that cannot fight.
  if (!holder) return;
  if (const BossLifeProfile* profile = holder->GetLifeProfile()) {
    const auto& infos = profile->lifeHpInfos;
    // Lives and entries are matched by position up to the shorter list; lives beyond it keep the
    // numbers they were authored with.
    for (std::size_t i = 0; i < holder->lifes.size() && i < infos.size(); ++i) {
      BossLife* life = holder->lifes[i].Get();
      if (!life) continue;
      auto apply = [](BossBarrageCtrlBase* attack, const BossBarrageHpInfo& info) {
        if (attack && info.Applies()) attack->SetHPAndDuration(info.hp, info.frameDuration);
      };
      apply(life->barrage1.Get(), infos[i].barrage1);
      apply(life->barrage2.Get(), infos[i].barrage2);
    }
  }
  // Fixes the order of the fight: lives holding {A1, A2} and {B1} become A1, A2, B1, and
  // barrageIndex counts through that list.
  for (const eng::Ref<BossLife>& ref : holder->lifes) {
    BossLife* life = ref.Get();
    if (!life) continue;
    if (BossBarrageCtrlBase* a = life->barrage1.Get()) barrageList.push_back(a);
    if (BossBarrageCtrlBase* a = life->barrage2.Get()) barrageList.push_back(a);
  }
  for (BossBarrageCtrlBase* attack : barrageList) {
    attack->SetBoss(this);
    attack->SetRank(holder->rank);
    attack->InitBarrage();
  }
  BossLSC* lsc = GetGameObject()->GetComponent<BossLSC>();
  hasLastSpellCard = lsc && lsc->HasLastSpellCard();
  // Loaded with the fight, so the defeat never stalls a step.
  m_EndEffect_Small.Get();
  m_EndEffect_Big.Get();
}

void BossCommonBase::OnSpawn() {
  BossObject::OnSpawn();
  if (dialogStageId != 0 && sequence != BossSequence::Mid && postBattleDialog)
    endDialogKey = DialogProfileLocator::GetBossEndDialogName(dialogStageId, GameContext::GetCurrentPlaneType())
                       .value_or(std::string());
  barrageIndex = 0;
  stateFrame = 0;
  isDamageable = false;
  GameContext::bossFightActive = true;
  GameContext::currentBoss = this;
  broken_ = barrageList.empty();
  if (sequence == BossSequence::Main) {
    if (BossPresentation* p = Show(); p && p->StartBeginDialog(this)) {
      // The player's shots do not hit during the talk; the Dialog state turns collision on again.
      SetCollisionDisabled(true);
      fightState = BossFightState::Dialog;
    }
  } else if (sequence == BossSequence::Mid) {
    MoveToInFrames(startDestPosition, startMoveFrameTime);
    fightState = BossFightState::None;
    if (!broken_) {
      // A mid-boss shows its life while it is still flying in; RunMid holds the first attack back
      // until step 105.
      ShowFirstLife();
      if (BossPresentation* p = Show()) p->ShowMagicCircle(this);
    }
  }
}

void BossCommonBase::OnDespawn() {
  BossObject::OnDespawn();
  // Another boss may have become the current one by now, and its flag and status bar must stay.
  if (GameContext::currentBoss.Get() != this) return;
  GameContext::bossFightActive = false;
  if (BossPresentation* p = Show()) p->HideStatusBar();
  GameContext::currentBoss.Reset();
}

void BossCommonBase::OnDestroyed() {
  BossObject::OnDestroyed();
  if (GameContext::currentBoss.Get() != this) return;
  GameContext::bossFightActive = false;
  GameContext::currentBoss.Reset();
}

BossBarrageCtrlBase* BossCommonBase::CurrentBarrage() const {
  return barrageIndex >= 0 && barrageIndex < std::int32_t(barrageList.size()) ? barrageList[std::size_t(barrageIndex)]
                                                                              : nullptr;
}

// The entry after the current one is read only once IsLastBarrage has ruled out the end of the
// list.
bool BossCommonBase::IsNextBarrageSpellCard() const {
  return !IsLastBarrage() && barrageList[std::size_t(barrageIndex + 1)]->IsSpellCard();
}

bool BossCommonBase::IsInSpellCard() const {
  const BossBarrageCtrlBase* a = CurrentBarrage();
  return fightState == BossFightState::StartBarrage && a && a->IsSpellCard();
}

// Counts as dead as soon as its last attack has ended, although it stays spawned for the drift or
// the flight out.
bool BossCommonBase::IsAlive() const {
  if (!IsSpawned()) return false;
  const BossBarrageCtrlBase* a = CurrentBarrage();
  return !(IsLastBarrage() && a && a->IsEnded());
}

void BossCommonBase::TakeDamage(const DamageInfo& info) {
  if (!isDamageable) return;
  if (BossBarrageCtrlBase* a = CurrentBarrage()) a->TakeDamage(info);
  // Follows the damage, which may have ended the attack and moved currentLife_ on to the next
  // life.
  UpdateHPBar();
  // Scored by hits and not by damage: three shots in one step give 30.
  PlayerStatus::AddScore(10 * std::int64_t(info.damageCount));
}

bool BossCommonBase::IsLastSpellCardUnlocked() const {
  // Without the check on borderMax, a count and a maximum of 0 would already unlock the card.
  return hasLastSpellCard && PlayerStatus::borderMax > 0 && PlayerStatus::borderCount >= PlayerStatus::borderMax;
}

void BossCommonBase::PlayBossBGM() {
  if (m_BGMName.empty()) return;
  if (BossPresentation* p = Show()) p->PlayBossBGM(m_BGMName);
}

void BossCommonBase::StartDefeatDrift() {
  SetVisible(true);
  // Must come before isDead is set, because SetAnimState does nothing on a dead boss.
  SetAnimState(BossAnimState::Idle);
  isDead = true;
  const float a = float(StgRandom::RangeInclusive(0, 360));
  moveSpeed = 0.25f;
  const eng::Vec3 p = GetTransform()->GetPosition();
  // At speed 0.25 a way of 50 takes about 2 * 50 / 0.25 = 400 steps under UpdateMovement's brake,
  // so the drift is very slow.
  targetPosition = eng::Vec2{p.x, p.y} + StgMath::AngleToDirection(a) * 50.0f;
}

void BossCommonBase::PlayEndEffect(const eng::ResourceRef<eng::ObjectTemplate>& effect, std::int32_t shake) {
  if (std::shared_ptr<eng::ObjectTemplate> tpl = effect.Get()) {
    EffectFactory* factory = GameContext::effectFactory;
    // The shake and the sound do not depend on getting an effect from the factory; without a
    // template only the sound is left.
    if (EffectCommon* fx = factory ? factory->SpawnPooledEffect(tpl) : nullptr) {
      fx->GetTransform()->SetPosition(GetTransform()->GetPosition());
      fx->Spawn();
    }
    if (BossPresentation* p = Show()) p->Shake(shake);
  }
  SoundEffects::QueueSE("se_enep01");
}

BossLife* BossCommonBase::FindLifeOfBarrage(std::int32_t n) const {
  BossLifeHolder* holder = lifeHolder_.Get();
  if (!holder || n < 0 || n >= std::int32_t(barrageList.size())) return nullptr;
  const BossBarrageCtrlBase* attack = barrageList[std::size_t(n)];
  for (const eng::Ref<BossLife>& ref : holder->lifes)
    if (BossLife* life = ref.Get(); life && (life->barrage1.Get() == attack || life->barrage2.Get() == attack))
      return life;
  return nullptr;
}

void BossCommonBase::SetCurrentLife(std::int32_t n) {
  BossLife* life = FindLifeOfBarrage(n);
  // The second attack of a double life finds its life already current, so the display is not set
  // up again.
  if (!life || life == currentLife_.Get()) return;
  // Stored even without a presentation, since OnBarrageEnded needs it for the drops.
  currentLife_ = life;
  BossPresentation* p = Show();
  if (!p) return;
  const auto& lifes = lifeHolder_->lifes;
  std::int32_t index = 0;
  while (index < std::int32_t(lifes.size()) && lifes[std::size_t(index)].Get() != life) ++index;
  // Passes the lives still to come: the first of three gives 3 - 1 - 0 = 2.
  p->ShowLife(life->IsDouble(), std::int32_t(lifes.size()) - 1 - index);
  p->SetTimeVisible(false);
}

void BossCommonBase::UpdateHPBar() {
  BossPresentation* p = Show();
  BossLife* life = currentLife_.Get();
  if (!p || !life) return;
  auto ratio = [](const BossBarrageCtrlBase* a) {
    // An attack without hit points reads as empty instead of dividing by 0; 250 of 1000 gives
    // 0.25.
    return a && a->totalHP > 0 ? a->currentHP / float(a->totalHP) : 0.0f;
  };
  if (life->IsDouble())
    p->SetLife(ratio(life->barrage1.Get()), ratio(life->barrage2.Get()));
  else
    p->SetLife(ratio(life->barrage1.Get() ? life->barrage1.Get() : life->barrage2.Get()), 0.0f);
}

void BossCommonBase::UpdateTimerDisplay(bool show) {
  BossPresentation* p = Show();
  const BossBarrageCtrlBase* a = CurrentBarrage();
  if (!p || !a) return;
  // The timer is made visible only at an attack's start. Later updates change just the number, so
  // a timer hidden by OnBarrageEnded stays hidden while the attack runs on to its finish.
  if (show) p->SetTimeVisible(true);
  p->SetTimeFrames(a->GetRemainingFrames());
}

// Called from within the attack's EndBarrage. The life's own drops come once both its attacks are
// over and the one ending now was beaten; a timeout here gives only the single shard.
void BossCommonBase::OnBarrageEnded(bool defeated) {
  BossLife* life = currentLife_.Get();
  if (defeated && life) {
    const bool allEnded =
        (!life->barrage1.Get() || life->barrage1->IsEnded()) && (!life->barrage2.Get() || life->barrage2->IsEnded());
    if (allEnded)
      if (DropItemCtrl* drops = life->GetDrops()) drops->DropItems(true);
  }
  ItemDropHelper::SpawnItems(DropItemType::StarShard, 1, GetTransform()->GetPosition());
  UpdateHPBar();
  if (BossPresentation* p = Show()) p->SetTimeVisible(false);
  // Shows the next life early, while barrageIndex still names the ended attack until
  // StartNextBarrage.
  if (!IsLastBarrage()) SetCurrentLife(barrageIndex + 1);
}

void BossCommonBase::StartCurrentBarrage() {
  stateFrame = 0;
  // Resets the attack's frame counter, so the timer shown next starts from the full limit.
  if (BossBarrageCtrlBase* a = CurrentBarrage()) a->StartBarrage();
  UpdateTimerDisplay(true);
  fightState = BossFightState::StartBarrage;
}

void BossCommonBase::UpdateCurrentBarrage() {
  if (BossBarrageCtrlBase* a = CurrentBarrage()) a->UpdateBarrage();
  UpdateTimerDisplay(false);
}

void BossCommonBase::StartNextBarrage() {
  ++barrageIndex;
  StartCurrentBarrage();
}

void BossCommonBase::Leave() {
  Despawn();
  Recycle();
}

// The drift from the last attack's end, then the stage flow's post-battle task.
void BossCommonBase::RunDefeat() {
  // RunAttacks has set stateFrame to 0 and OnUpdate raises it before this runs, so the first call
  // sees 1 and this part happens once.
  if (stateFrame == 1) {
    StartDefeatDrift();
    PlaySmallEndEffect();
    if (BossPresentation* p = Show()) p->SetBackFire(this, false);
    if (defeatInSlowMotion)
      if (TimeController* time = TimeController::PeekInstance()) time->SlowMotion(kDefeatSlowScale, kDefeatSlowSeconds);
  } else if (stateFrame == defeatEndStep) {
    PlayBigEndEffect();
    // Without a presentation the stage flow's own task still ends the stage.
    if (BossPresentation* p = Show())
      p->StartPostBattleDialog(postBattleTaskFrame, endDialogKey);
    else
      LogicTask::Create<PostBattleDialogTask>(postBattleTaskFrame, endDialogKey)->Start();
    Leave();
  }
}

void BossCommonBase::OnUpdate() {
  BossObject::OnUpdate();
  // Raised before the state is handled, so the first step in a state entered during the last
  // update counts as 1.
  ++stateFrame;
  if (broken_) {
    // Nothing to fight with: leave rather than index an empty list.
    eng::Log::Error("BossCommonBase: {0} has no life holder or no attacks; it leaves", GetGameObject()->GetName());
    Leave();
    return;
  }
  switch (sequence) {
    case BossSequence::Main: RunMain(); break;
    case BossSequence::Mid: RunMid(); break;
    case BossSequence::LastSpell: RunLastSpell(); break;
  }
}

void BossCommonBase::RunAttacks() {
  if (fightState != BossFightState::StartBarrage) return;
  UpdateCurrentBarrage();
  // Waits for the finish rather than the end, so the script's finishDelay is kept. The attack is
  // not null here: a boss with an empty list has already left in OnUpdate.
  if (CurrentBarrage()->IsFinished()) {
    stateFrame = 0;
    fightState = BossFightState::EndBarrage;
  }
}

// Goes from an optional dialog through a short preparation to the attacks, then to the last spell
// or the defeat.
void BossCommonBase::RunMain() {
  switch (fightState) {
    case BossFightState::None:
      // The life, the music and the magic circle appear at step 120 and the first attack starts at
      // 195. After a dialog the same happens at steps 1 and 76.
      firstDelay = 120;
      stateFrame = 0;
      fightState = BossFightState::Prepare;
      break;
    case BossFightState::Dialog:
      if (GameContext::dialogActive) break;
      SetCollisionDisabled(false);
      firstDelay = 1;
      stateFrame = 0;
      fightState = BossFightState::Prepare;
      break;
    case BossFightState::Prepare:
      if (stateFrame == firstDelay) {
        ShowFirstLife();
        if (BossPresentation* p = Show()) {
          p->ShowMagicCircle(this);
          p->SetBackFire(this, true);
        }
        PlayBossBGM();
      } else if (stateFrame == firstDelay + 75) {
        StartCurrentBarrage();
      }
      break;
    case BossFightState::StartBarrage: RunAttacks(); break;
    case BossFightState::EndBarrage:
      if (!IsLastBarrage()) {
        StartNextBarrage();
      } else if (IsLastSpellCardUnlocked()) {
        // The hand-over happens in a single step. The spawn is ordered before Leave, while the
        // boss's own component can still be asked for it.
        if (stateFrame == 1) {
          PlayBigEndEffect();
          if (lastSpellInSilence)
            if (BossPresentation* p = Show()) p->StopAllMusic(true);
          if (BossLSC* lsc = GetGameObject()->GetComponent<BossLSC>()) lsc->SpawnLastSpellCard(lastSpellLead);
          Leave();
        }
      } else {
        RunDefeat();
      }
      break;
  }
}

// The entry-dialog mid-boss's fight begins with its back fire.
void BossCommonBase::StartMidFight() {
  if (BossPresentation* p = Show()) p->SetBackFire(this, true);
  StartCurrentBarrage();
}

void BossCommonBase::RunMid() {
  switch (fightState) {
    case BossFightState::None:
      // Gives the boss time to fly in before it talks or attacks.
      if (stateFrame < 105) break;
      if (!midEntryDialog) {
        StartCurrentBarrage();
      } else if (BossPresentation* p = Show(); p && p->StartMidBeginDialog(this)) {
        SetCollisionDisabled(true);
        stateFrame = 0;
        fightState = BossFightState::Dialog;
      } else {
        StartMidFight();
      }
      break;
    case BossFightState::Dialog:
      if (GameContext::dialogActive) break;
      SetCollisionDisabled(false);
      StartMidFight();
      break;
    case BossFightState::StartBarrage: RunAttacks(); break;
    case BossFightState::EndBarrage:
      if (!IsLastBarrage()) {
        // A mid-boss with an entry dialog goes straight on to its next attack; the others pause
        // for 100 steps.
        if (midEntryDialog || stateFrame >= 100) StartNextBarrage();
      } else if (midEnding == MidBossEnding::Vanish) {
        if (stateFrame == 1) {
          PlayBigEndEffect();
          Leave();
        }
      } else {
        // Repeated on each step, which puts the speed back to 6 and keeps UpdateMovement's brake
        // from slowing the flight. From step 1 to step 60 that allows 59 moves, at most 354 units.
        MoveTo({-152.0f, 429.0f}, 6.0f);
        // Only the fight's own flag: a boss that came meanwhile keeps its own.
        if (stateFrame == 20 && GameContext::currentBoss.Get() == this) GameContext::bossFightActive = false;
        if (stateFrame == 60) Leave();
      }
      break;
    default: break;
  }
}

void BossCommonBase::OnLastSpellEntry() {
  if (BossPresentation* p = Show()) p->SetBackFire(this, true);
}

// Begins on its first step, with neither dialog nor delay, and ends in the defeat without asking
// for another last spell.
void BossCommonBase::RunLastSpell() {
  switch (fightState) {
    case BossFightState::None:
      ShowFirstLife();
      OnLastSpellEntry();
      PlayBossBGM();
      StartCurrentBarrage();
      break;
    case BossFightState::StartBarrage: RunAttacks(); break;
    case BossFightState::EndBarrage:
      if (!IsLastBarrage()) {
        // Comes on the first step after the attack before it has finished, so pauses between
        // attacks rest on their finishDelay.
        StartNextBarrage();
      } else {
        RunDefeat();
      }
      break;
    default: break;
  }
}

}  // namespace qv
