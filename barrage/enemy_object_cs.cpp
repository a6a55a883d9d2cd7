#include "barrage/enemy_object_cs.h"
#include "barrage/event_walk.h"

#include <algorithm>
#include <cmath>

#include "barrage/bullet_object_cs.h"
#include "barrage/emitter_factory.h"
#include "barrage/emitter_object_cs.h"
#include "barrage/enemy_factory.h"
#include "barrage/stage_flow_tasks.h"
#include "effects/effect_common.h"
#include "effects/effect_factory.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "stg/game_context.h"
#include "stg/player_status.h"
#include "stg/sorting_order_counter.h"
#include "stg/sound_effects.h"
#include "stg/stg_math.h"
#include "stg/value_changer.h"

namespace qv {

// ---- animation and death effect ----

eng::Color EndEffectInfo::GetColor() const {
  switch (colorType) {
    case EndEffectColor::Red: return {1.0f, 0.4862745f, 0.44705883f, 1.0f};
    case EndEffectColor::Blue: return {0.44705883f, 0.6784314f, 1.0f, 1.0f};
    case EndEffectColor::Green: return {0.4862745f, 1.0f, 0.44705883f, 1.0f};
    case EndEffectColor::Yellow: return {1.0f, 1.0f, 0.44705883f, 1.0f};
    default: return {1.0f, 1.0f, 1.0f, 1.0f};
  }
}

void EndEffectInfo::Describe(eng::FieldList<EndEffectInfo>& f) {
  f.Add("eff", &EndEffectInfo::eff).Add("colorType", &EndEffectInfo::colorType);
}

void EnemyAnimationComponent::Describe(eng::FieldList<EnemyAnimationComponent>& f) {
  f.Add("spRenderer", &EnemyAnimationComponent::spRenderer)
      .Add("anim", &EnemyAnimationComponent::anim)
      .Add("eff_end", &EnemyAnimationComponent::eff_end);
}

void EnemyAnimationComponent::SetAnimState(EnemyAnimState state) {
  eng::Animator* a = anim.Get();
  if (!a || state == animState) return;
  animState = state;
  eng::SpriteRenderer* r = spRenderer.Get();
  switch (state) {
    case EnemyAnimState::Normal:
      a->Play("normal", 0, 0.0f);
      if (r) r->SetFlipX(false);
      break;
    case EnemyAnimState::MoveRight:
      a->Play("move_right_begin", 0, 0.0f);
      if (r) r->SetFlipX(false);
      break;
    case EnemyAnimState::MoveLeft:
      a->Play("move_right_begin", 0, 0.0f);
      if (r) r->SetFlipX(true);
      break;
  }
}

void EnemyAnimationComponent::PlayEndEffect() {
  if (eff_end.eff.empty()) return;
  if (!effLoaded_) {
    effLoaded_ = true;
    effTemplate_ = eng::Resources::Load<eng::ObjectTemplate>(eff_end.eff);
  }
  EffectFactory* factory = GameContext::effectFactory;
  if (!effTemplate_ || !factory) return;
  EffectCommon* e = factory->SpawnPooledEffect(effTemplate_);
  if (!e) return;
  e->GetTransform()->SetPosition(GetTransform()->GetPosition());
  if (eff_end.colorType != EndEffectColor::None)
    if (auto* ps = e->GetGameObject()->GetComponentInChildren<eng::ParticleSystem>(true)) {
      eng::Color c = eff_end.GetColor();
      c.a = ps->Settings().startColor.a.a;
      ps->SetStartColor(c);
    }
  e->Spawn();
}

void EDE_DestroyBullet::Describe(eng::FieldList<EDE_DestroyBullet>& f) {
  f.Add("startRadius", &EDE_DestroyBullet::startRadius)
      .Add("radiusSpeed", &EDE_DestroyBullet::radiusSpeed)
      .Add("lifeTime", &EDE_DestroyBullet::lifeTime)
      .Add("dropScore", &EDE_DestroyBullet::dropScore)
      .Add("forceDestroy", &EDE_DestroyBullet::forceDestroy);
}

void EDE_DestroyBullet::OnEnemyDead() {
  const eng::Vec3 p = GetTransform()->GetPosition();
  BulletClearCircleTask::Run({p.x, p.y}, startRadius, radiusSpeed, lifeTime, dropScore, forceDestroy);
}

// ---- common enemy ----

void EnemyCommonBase::OnPreInitialize() {
  EnemyObject::OnPreInitialize();
  if (!animComponent) animComponent = GetGameObject()->GetComponentInChildren<EnemyAnimationComponent>(true);
  std::vector<EnemyDeadEvent*> found;
  GetGameObject()->GetComponentsInChildren(found, false);
  deadEvents.clear();
  for (EnemyDeadEvent* e : found) deadEvents.emplace_back(e);
}

void EnemyCommonBase::OnSpawn() {
  EnemyObject::OnSpawn();
  if (EnemyAnimationComponent* a = animComponent.Get()) a->SetAnimState(EnemyAnimState::Normal);
}

eng::SpriteRenderer* EnemyCommonBase::FindSpriteRenderer() {
  if (EnemyAnimationComponent* a = animComponent.Get())
    if (eng::SpriteRenderer* r = a->spRenderer.Get()) return r;
  return EnemyObject::FindSpriteRenderer();
}

void EnemyCommonBase::TakeDamage(const DamageInfo& info) {
  if (!IsSpawned()) return;
  hp -= info.normalDamage + info.spellDamage;
  if (hp <= 0.0f) {
    hp = 0.0f;
    Die(true, true, true);
  }
  PlayerStatus::AddScore(10LL * info.damageCount);
}

void EnemyCommonBase::Kill(bool dropItems, bool fireEvents) {
  if (!IsSpawned()) return;
  hp = 0.0f;
  Die(false, dropItems, fireEvents);
}

void EnemyCommonBase::Die(bool, bool dropItems, bool fireEvents) {
  if (!IsSpawned()) return;
  if (fireEvents) FireDeadEvents();
  if (dropItems) DropItems();
  PlayDeathEffect();
  SoundEffects::QueueSE("se_enep00");
  Despawn();
  Recycle();
}

void EnemyCommonBase::FireDeadEvents() {
  for (const auto& e : deadEvents)
    if (EnemyDeadEvent* d = e.Get()) d->OnEnemyDead();
}

void EnemyCommonBase::UpdateMoveAnimation(eng::Vec2 velocity) {
  EnemyAnimationComponent* a = animComponent.Get();
  if (!a) return;
  a->SetAnimState(velocity.x > 0.9f    ? EnemyAnimState::MoveRight
                  : velocity.x < -0.9f ? EnemyAnimState::MoveLeft
                                       : EnemyAnimState::Normal);
}

void EnemyCommonBase::PlayDeathEffect() {
  if (EnemyAnimationComponent* a = animComponent.Get()) a->PlayEndEffect();
}

void EnemyCommonBase::Recycle() {
  if (EnemyFactory* f = GameContext::enemyFactory)
    f->Release(this);
  else
    DestroySelf();
}

// ---- data-driven enemy: set-up ----

void EnemyObject_CS::Setup(std::int32_t index, std::shared_ptr<BulletRuntimeData> d, float x, float y,
                           float direction, std::shared_ptr<const EmitterTemplate> bindSource, bool follow,
                           std::int32_t frame) {
  emitterIndex = index;
  data = std::move(d);
  bindSource_ = std::move(bindSource);
  followOwner = follow;
  speedDirection = direction;
  emitterFrame = frame;
  GetTransform()->SetPosition({x, y, 0.0f});
  if (data) {
    ReadData(*data);
    ReadDrops(*data);
  }
  moveDirection = speedDirection + (moveSpeed < 0.0f ? 180.0f : 0.0f);
  const float facing = forwardDirSameToMoveDir ? moveDirection : forwardDir;
  RotateTo(facing);
  GetTransform()->SetLocalScale({sizeScaleW, sizeScaleH, 1.0f});
  facingAngle = facing;
}

void EnemyObject_CS::ReadData(const BulletRuntimeData& d) {
  const eng::Vec3 p = GetTransform()->GetPosition();
  const RTSubject self = RTSubject::At({p.x, p.y});
  SetMaxHP(d.hp.GetValue());
  lifeTime = d.lifeTime.GetValue();
  sortingLayerType = d.sortingLayerType;
  style = d.style;
  colorStyle = d.colorStyle;
  colorR = d.colorR.GetValue();
  colorG = d.colorG.GetValue();
  colorB = d.colorB.GetValue();
  colorAlpha = d.colorAlpha.GetValue();
  sizeScaleW = d.sizeScaleW.GetValue();
  sizeScaleH = d.sizeScaleH.GetValue();
  forwardDir = d.forwardDir.GetValue(self);
  forwardDirSameToMoveDir = d.forwardDirSameToMoveDir;
  forwardDirAlwaysUseSetting = d.forwardDirAlwaysUseSetting;
  moveSpeed = d.moveSpeed.GetValue();
  maxMoveSpeed = d.maxMoveSpeed.GetValue();
  acceleration = d.acceleration.GetValue();
  accDir = d.accDir.GetValue(self);
  horizontalScale = d.horizontalScale.GetValue();
  verticalScale = d.verticalScale.GetValue();
  useSpawnEffect = d.useSpawnEffect;
  spawnEffectUseAddtive = d.spawnEffectUseAddtive;
  useDestroyEffect = d.useDestroyEffect;
  useAddtiveEffect = d.useAddtiveEffect;
  useTrailEfffect = d.useTrailEfffect;
  useForceField = d.useForceField;
  destroyOnHit = d.destroyOnHit;
  destroyOnOutside = d.destroyOnOutside;
  ignoreHit = d.ignoreHit;
  ignoreErase = d.ignoreErase;
  dropScoreOnErase = true;
  unableGetDamageBeforeShoot = d.unableGetDamageBeforeShoot;
  destroyOnOutsideProtectTime = d.destroyOnOutsideProtectTime.GetValue();
  screenSizeOffsetW = d.screenSizeOffsetW;
  screenSizeOffsetH = d.screenSizeOffsetH;
  groupFrameOffsets.assign(d.eventGroups.size(), 0);
}

void EnemyObject_CS::ReadDrops(const BulletRuntimeData& d) {
  dropItems.clear();
  for (const DropItemTemplate& drop : d.dropItems) dropItems.push_back({drop.type, drop.count.GetValue()});
}

BaseObject* EnemyObject_CS::GetParentObject() const {
  const BaseObject* emitter = GetParent();
  return emitter ? emitter->GetParent() : nullptr;
}

void EnemyObject_CS::CaptureParentOffset(bool atSpawn) {
  const BaseObject* owner = GetParentObject();
  if (!owner) return;
  ownerOffset = GetTransform()->GetPosition() - owner->GetTransform()->GetPosition();
  ownerFacing = owner->GetFacingAngle();
  if (atSpawn) ownerFacingAtSpawn = ownerFacing;
}

void EnemyObject_CS::ApplyColor() {
  auto channel = [](std::int32_t v) { return static_cast<float>(std::clamp(v, 0, 255)) / 255.0f; };
  SetColor({channel(colorR), channel(colorG), channel(colorB), std::clamp(colorAlpha, 0.0f, 1.0f)});
}

void EnemyObject_CS::ApplyLayer(bool newOrder) {
  SetAdditive(useAddtiveEffect);
  SetSortingLayer(sortingLayerType == SortingLayerType::Fg ? "enemy_fg" : "enemy");
  if (newOrder) SetSortingOrder(SortingOrderCounter::NextOrderFor(this));
}

void EnemyObject_CS::SetScale(float x, float y) { GetTransform()->SetLocalScale({x, y, 1.0f}); }
void EnemyObject_CS::SetScaleX(float x) {
  eng::Vec3 s = GetTransform()->GetLocalScale();
  s.x = x;
  GetTransform()->SetLocalScale(s);
}
void EnemyObject_CS::SetScaleY(float y) {
  eng::Vec3 s = GetTransform()->GetLocalScale();
  s.y = y;
  GetTransform()->SetLocalScale(s);
}

void EnemyObject_CS::RotateTo(float facing) { GetTransform()->SetEulerAngles(StgMath::AngleToEuler(facing)); }

float EnemyObject_CS::GetMoveDirection() const {
  if (followOwner) return moveDirection;
  return speedDirection + (moveSpeed < 0.0f ? 180.0f : 0.0f);
}

// ---- life cycle ----

void EnemyObject_CS::OnSpawn() {
  EnemyCommonBase::OnSpawn();
  enemyFrame = 0;
  destroyRequested = false;
  ownEmitterFired = false;
  ApplyColor();
  ApplyLayer(true);
  SetVisible(true);
  SpawnEmitters();
  if (followOwner) CaptureParentOffset(true);
}

void EnemyObject_CS::SpawnEmitters() {
  const EmitterTemplate* source = bindSource_.get();
  if (!source || !source->binds || !source->owner) return;
  EmitterFactory* factory = GameContext::emitterFactory;
  if (!factory) return;
  const BaseObject* firing = GetParent();
  const std::int32_t frame = firing ? firing->GetFrameTime() : 0;
  const auto* firingEmitter = dynamic_cast<const EmitterObject_CS*>(firing);
  const std::int32_t depth = firingEmitter ? firingEmitter->bindDepth + 1 : 1;
  if (depth > BarrageLimits::kMaxBindDepth) return;
  for (const EmitterBindLink& link : *source->binds) {
    if (!link.child || !link.child->enable) continue;
    EmitterObject_CS* e = factory->Acquire();
    if (!e) continue;
    e->GetTransform()->SetParent(GetTransform(), false);
    e->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    e->parent = this;
    AddChild(e);
    e->bindDepth = depth;
    e->SetupBound(source->owner->Share(link.child), link.child->posX, link.child->posY, link.flags, frame);
    e->Spawn();
  }
}

void EnemyObject_CS::OnUpdate() {
  ++enemyFrame;
  ++emitterFrame;
  if (enemyFrame > lifeTime) {
    Despawn();
    Recycle();
    return;
  }
  RunEvents(enemyFrame);
  if (!IsSpawned()) return;
  if (destroyRequested) {
    destroyRequested = false;
    if (IsInScreenWithMargin(screenSizeOffsetW, screenSizeOffsetH)) PlayDeathEffect();
    Despawn();
    Recycle();
    return;
  }
  UpdateMoveAnimation(ComputeMotion());
  if (destroyOnOutside && enemyFrame > destroyOnOutsideProtectTime &&
      !IsInScreenWithMargin(screenSizeOffsetW, screenSizeOffsetH)) {
    Despawn();
    Recycle();
  }
}

eng::Vec2 EnemyObject_CS::ComputeMotion() {
  const eng::Vec2 d = StgMath::AngleToDirection(speedDirection);
  eng::Vec2 v = d * moveSpeed;
  if (acceleration != 0.0f) {
    const eng::Vec2 w = v + StgMath::AngleToDirection(accDir) * acceleration;
    const float len = std::sqrt(w.x * w.x + w.y * w.y);
    if (moveSpeed >= 0.0f) {
      moveSpeed = len;
      speedDirection = StgMath::DirectionToAngle(w);
    } else if ((d.x * v.x + d.y * v.y) * (d.x * w.x + d.y * w.y) > 0.0f) {
      moveSpeed = -len;
      speedDirection = StgMath::DirectionToAngle(w) + 180.0f;
    } else {
      moveSpeed = len;
      speedDirection = StgMath::DirectionToAngle(w);
    }
    v = w;
  }
  if (maxMoveSpeed >= 0.0f) {
    const bool over = moveSpeed > 0.0f ? moveSpeed > maxMoveSpeed : moveSpeed < -maxMoveSpeed;
    if (over) {
      moveSpeed = moveSpeed > 0.0f ? maxMoveSpeed : -maxMoveSpeed;
      const float len = std::sqrt(v.x * v.x + v.y * v.y);
      v = len <= 0.00001f ? eng::Vec2{0.0f, 0.0f} : v / len * maxMoveSpeed;
    }
  }
  eng::Transform* t = GetTransform();
  const eng::Vec3 old = t->GetPosition();
  if (followOwner) {
    if (const BaseObject* owner = GetParentObject()) {
      const float f = owner->GetFacingAngle();
      const float dT = f - ownerFacing;
      const float dS = f - ownerFacingAtSpawn;
      eng::Vec3 offset = ownerOffset;
      float m = speedDirection;
      float base = forwardDir;
      if (dT != 0.0f || dS != 0.0f) {
        const float len = std::sqrt(ownerOffset.x * ownerOffset.x + ownerOffset.y * ownerOffset.y +
                                    ownerOffset.z * ownerOffset.z);
        const eng::Vec2 r =
            StgMath::AngleToDirection(StgMath::DirectionToAngle({ownerOffset.x, ownerOffset.y}) + dT) * len;
        offset = {r.x, r.y, 0.0f};
        m = speedDirection + dS;
        v = StgMath::AngleToDirection(m) * moveSpeed;
        base = forwardDir + dS;
      }
      moveDirection = m + (moveSpeed < 0.0f ? 180.0f : 0.0f);
      const float facing =
          forwardDirAlwaysUseSetting ? forwardDir : (forwardDirSameToMoveDir ? moveDirection : base);
      const eng::Vec3 o = owner->GetTransform()->GetPosition();
      const eng::Vec3 next{o.x + offset.x + v.x, o.y + offset.y + v.y, o.z + offset.z};
      t->SetPosition(next);
      RotateTo(facing);
      facingAngle = facing;
      CaptureParentOffset(false);
      return {next.x - old.x, next.y - old.y};
    }
  }
  if (horizontalScale != 1.0f || verticalScale != 1.0f) {
    v.x *= horizontalScale;
    v.y *= verticalScale;
    moveDirection = StgMath::DirectionToAngle(v);
  } else {
    moveDirection = speedDirection + (moveSpeed < 0.0f ? 180.0f : 0.0f);
  }
  const float facing = forwardDirAlwaysUseSetting ? forwardDir : (forwardDirSameToMoveDir ? moveDirection : forwardDir);
  t->SetPosition({old.x + v.x, old.y + v.y, old.z});
  RotateTo(facing);
  facingAngle = facing;
  return v;
}

void EnemyObject_CS::OnDespawn() {
  EnemyCommonBase::OnDespawn();
  DespawnChildren();
  emitterIndex = -1;
  data.reset();
  bindSource_.reset();
  StopTweens();
  groupFrameOffsets.clear();
  variables.Clear();
  emitterFrame = 0;
}

// ---- damage and death ----

void EnemyObject_CS::TakeDamage(const DamageInfo& info) {
  if (unableGetDamageBeforeShoot && !ownEmitterFired) return;
  EnemyCommonBase::TakeDamage(info);
}

void EnemyObject_CS::Die(bool shotDown, bool dropItems, bool fireEvents) {
  if (!IsSpawned()) return;
  for (BaseObject* child : GetChildren())
    if (auto* e = dynamic_cast<EmitterObject_CS*>(child)) e->FireOnParentDeath(shotDown);
  EnemyCommonBase::Die(shotDown, dropItems, fireEvents);
}

void EnemyObject_CS::FireDeadEvents() {
  RunDeathActions();
  EnemyCommonBase::FireDeadEvents();
}

BaseObject* EnemyObject_CS::AncestorAt(std::int32_t offset) {
  BaseObject* o = this;
  for (std::int32_t i = 0; i < offset && o; ++i) o = o->GetParent();
  return o;
}

void EnemyObject_CS::RunDeathActions() {
  if (!data) return;
  // The list may be reloaded by the firing emitter while we walk it; copy.
  const std::vector<EnemyDeadEventTemplate> events = data->deadEvents;
  const eng::Vec3 p = GetTransform()->GetPosition();
  for (const EnemyDeadEventTemplate& e : events) {
    switch (e.type) {
      case EnemyDeadEventType::DestroyBullet:
        BulletClearCircleTask::Run({p.x, p.y}, e.DestroyBullet_StartRadius, e.DestroyBullet_RadiusSpeed,
                                   e.DestroyBullet_LifeTime, e.DestroyBullet_DropScore, e.forceDestroy);
        break;
      case EnemyDeadEventType::DestroySelfBullet:
        CancelTreeBullets(AncestorAt(e.DestroySelfBullet_RootObjOffset), e.DestroySelfBullet_DropScore,
                          e.forceDestroy);
        break;
      case EnemyDeadEventType::DestroySubEnemy:
        KillSubEnemies(AncestorAt(e.DestroySubEnemy_RootObjOffset), e.DestroySubEnemy_DropItem);
        break;
      default: break;
    }
  }
}

namespace {

// The tree below root, depth first from the last child, as the death events walk it.
template <class Visit>
void WalkTree(BaseObject* root, Visit visit) {
  std::vector<BaseObject*> stack;
  for (BaseObject* c : root->GetChildren())
    if (c) stack.push_back(c);
  while (!stack.empty()) {
    BaseObject* o = stack.back();
    stack.pop_back();
    if (!visit(o)) continue;
    for (BaseObject* c : o->GetChildren())
      if (c) stack.push_back(c);
  }
}

}  // namespace

void EnemyObject_CS::CancelTreeBullets(BaseObject* root, bool dropScore, bool force) {
  if (!root) return;
  std::vector<eng::Ref<BulletObject_CS>> found;
  if (auto* b = dynamic_cast<BulletObject_CS*>(root)) found.emplace_back(b);
  WalkTree(root, [&](BaseObject* o) {
    if (auto* b = dynamic_cast<BulletObject_CS*>(o)) {
      found.emplace_back(b);
      return true;
    }
    return dynamic_cast<EmitterObject*>(o) != nullptr || dynamic_cast<EnemyObject_CS*>(o) != nullptr;
  });
  for (const auto& ref : found) {
    BulletObject_CS* b = ref.Get();
    if (b && (force || b->IsErasable())) b->Erase(dropScore);
  }
}

void EnemyObject_CS::KillSubEnemies(BaseObject* root, bool dropItems) {
  if (!root) return;
  std::vector<eng::Ref<EnemyObject_CS>> found;
  if (auto* e = dynamic_cast<EnemyObject_CS*>(root); e && e != this) found.emplace_back(e);
  WalkTree(root, [&](BaseObject* o) {
    if (auto* e = dynamic_cast<EnemyObject_CS*>(o)) {
      if (e != this) found.emplace_back(e);
      return true;
    }
    return dynamic_cast<EmitterObject*>(o) != nullptr || dynamic_cast<BulletObject_CS*>(o) != nullptr;
  });
  for (const auto& ref : found)
    if (EnemyObject_CS* e = ref.Get()) e->Kill(dropItems, false);
}

// ---- events ----

namespace {
bool Immediate(const BulletEventResultTemplate& r) { return r.changeMode == ChangeMode::Linear && r.changeTime == 1; }
bool SwitchOn(const BulletEventResultTemplate& r) { return r.floatValue.m_Value > 0.5f; }
}  // namespace

void EnemyObject_CS::RunEvents(std::int32_t frame) {
  if (data) {
    const std::size_t n = std::min(data->eventGroups.size(), groupFrameOffsets.size());
    for (std::size_t i = 0; i < n && data && i < data->eventGroups.size() && IsSpawned(); ++i) {
      const BulletEventGroupTemplate& g = data->eventGroups[i];
      groupFrameOffsets[i] =
          AdvanceGroupFrameOffset(groupFrameOffsets[i], frame, g.loopInterval, g.loopIntervalIncreasement);
      if (!g.enable) continue;
      for (std::size_t k = 0; k < g.events.size(); ++k) {
        const BulletEventTemplate& e = g.events[k];
        if (!e.enable) continue;
        const std::int32_t offset = groupFrameOffsets[i];
        if (EvaluateConditions(
                e.conditions, [](const BulletEventConditionTemplate& c) { return c.type == BulletConditionType::Null; },
                [&](const BulletEventConditionTemplate& c) { return CheckCondition(c, frame, offset); }))
          ExecuteAction(e.result, static_cast<std::int32_t>(i));
      }
    }
  }
  EventWalk::StepChanges(tweens);
}

bool EnemyObject_CS::CheckCondition(const BulletEventConditionTemplate& c, std::int32_t frame,
                                    std::int32_t groupOffset) const {
  return EventWalk::CheckBulletCondition(c, frame, groupOffset,
                                         {GetTransform()->GetPosition(), emitterFrame, moveSpeed, &variables});
}

void EnemyObject_CS::ClearGroupTweens(std::int32_t group) { EventWalk::ClearGroupChanges(tweens, group); }

void EnemyObject_CS::StopTweens() {
  for (ValueChanger* t : tweens)
    if (t) t->Recycle();
  tweens.clear();
}

void EnemyObject_CS::ChangeValue(float& value, float target, const BulletEventResultTemplate& r, std::int32_t group,
                       void (EnemyObject_CS::*after)()) {
  EventWalk::ChangeFloat(tweens, value, target, r, group, after ? std::function<void()>([this, after] { (this->*after)(); }) : nullptr);
}

void EnemyObject_CS::ChangeInt(std::int32_t& value, std::int32_t target, const BulletEventResultTemplate& r,
                         std::int32_t group, void (EnemyObject_CS::*after)()) {
  EventWalk::ChangeInt(tweens, value, target, r, group, after ? std::function<void()>([this, after] { (this->*after)(); }) : nullptr);
}

void EnemyObject_CS::ChangePosition(bool x, const BulletEventResultTemplate& r, std::int32_t group) {
  EventWalk::ChangeAxis(tweens, GetTransform(), x, r, group);
}

void EnemyObject_CS::ExecuteAction(const BulletEventResultTemplate& r, std::int32_t group) {
  using T = BulletResultType;
  const EventActionType a = r.actionType;
  const auto f = [&](float current) { return StgMath::ApplyChangeFloat(a, current, r.floatValue.GetValue()); };
  const auto i = [&](std::int32_t current) { return StgMath::ApplyChangeInt(a, current, r.floatValue.GetIntValue()); };
  const auto dir = [&](float current) {
    const eng::Vec3 p = GetTransform()->GetPosition();
    return StgMath::ApplyChangeFloat(a, current, r.dirValue.GetValue(RTSubject::At({p.x, p.y})));
  };
  switch (r.type) {
    case T::Speed: ChangeValue(moveSpeed, f(moveSpeed), r, group); break;
    case T::SpeedDir: ChangeValue(speedDirection, dir(speedDirection), r, group); break;
    case T::Acceleration: ChangeValue(acceleration, f(acceleration), r, group); break;
    case T::AccelerationDir: ChangeValue(accDir, dir(accDir), r, group); break;
    case T::ForwardDir: ChangeValue(forwardDir, dir(forwardDir), r, group); break;
    case T::R: ChangeInt(colorR, i(colorR), r, group, &EnemyObject_CS::ApplyColor); break;
    case T::G: ChangeInt(colorG, i(colorG), r, group, &EnemyObject_CS::ApplyColor); break;
    case T::B: ChangeInt(colorB, i(colorB), r, group, &EnemyObject_CS::ApplyColor); break;
    case T::Alpha: ChangeValue(colorAlpha, f(colorAlpha), r, group, &EnemyObject_CS::ApplyColor); break;
    case T::Life: ChangeInt(lifeTime, i(lifeTime), r, group); break;
    case T::WidthScale: ChangeValue(sizeScaleW, f(sizeScaleW), r, group, &EnemyObject_CS::ApplyScaleX); break;
    case T::HeightScale: ChangeValue(sizeScaleH, f(sizeScaleH), r, group, &EnemyObject_CS::ApplyScaleY); break;
    case T::HorizontalScale: ChangeValue(horizontalScale, f(horizontalScale), r, group); break;
    case T::VerticalScale: ChangeValue(verticalScale, f(verticalScale), r, group); break;
    case T::SpawnEffect: useSpawnEffect = SwitchOn(r); break;
    case T::DestroyEffect: useDestroyEffect = SwitchOn(r); break;
    case T::Additive:
      useAddtiveEffect = SwitchOn(r);
      ApplyLayerWithOrder();
      break;
    case T::Trail: useTrailEfffect = SwitchOn(r); break;
    case T::DestroyOnOutside: destroyOnOutside = SwitchOn(r); break;
    case T::IgnoreHit: ignoreHit = SwitchOn(r); break;
    case T::IgnoreErase: ignoreErase = SwitchOn(r); break;
    case T::EraseDropsPoint: dropScoreOnErase = SwitchOn(r); break;
    case T::X: ChangePosition(true, r, group); break;
    case T::Y: ChangePosition(false, r, group); break;
    case T::WidthAndHeightScale: {
      const float v = r.floatValue.GetValue();
      const float w = StgMath::ApplyChangeFloat(a, sizeScaleW, v);
      const float h = StgMath::ApplyChangeFloat(a, sizeScaleH, v);
      if (Immediate(r)) {
        sizeScaleW = w;
        sizeScaleH = h;
        SetScale(w, h);
      } else {
        ChangeValue(sizeScaleW, w, r, group, &EnemyObject_CS::ApplyScaleX);
        ChangeValue(sizeScaleH, h, r, group, &EnemyObject_CS::ApplyScaleY);
      }
      break;
    }
    case T::MaxSpeed: ChangeValue(maxMoveSpeed, f(maxMoveSpeed), r, group); break;
    case T::ClearGroupChanges: ClearGroupTweens(group); break;
    case T::DestroySelf: destroyRequested = true; break;
    case T::ReleaseMoveBind:
      if (followOwner) {
        followOwner = false;
        if (SwitchOn(r)) speedDirection = facingAngle;
      }
      break;
    case T::SetVariable: variables.Apply(r.variableID, a, r.floatValue.GetIntValue()); break;
    default: break;
  }
}

}  // namespace qv
