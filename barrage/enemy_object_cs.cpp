/*
 * Runs enemies from set-up to death: a common layer handles hp, animation and dying, and a
 * data-driven layer plays a bullet record on top of it. Setup reads the record, OnSpawn starts the
 * bound emitters, and each OnUpdate runs the events, then moves, then picks the animation from the
 * distance moved. Being shot or killed goes through Die, which fires emitters, dead events and
 * drops before the enemy is despawned and recycled. Running out of life time, leaving the screen
 * or a destroy-self event skips Die, and so gives no drops and no dead events.
 */
#include "barrage/enemy_object_cs.h"

#include <algorithm>
#include <cmath>

#include "barrage/bullet_object_cs.h"
#include "barrage/emitter_factory.h"
#include "barrage/emitter_object_cs.h"
#include "barrage/enemy_factory.h"
#include "barrage/event_walk.h"
#include "barrage/stage_flow_tasks.h"
#include "effects/effect_common.h"
#include "effects/effect_factory.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "stg/game_context_factories.h"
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
  // Asking for the current state again does nothing, so a caller may ask every step without
  // restarting the clip.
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
      // Moving left has no clip of its own: the right-hand one is played mirrored, which is why
      // the other states clear the flip.
      a->Play("move_right_begin", 0, 0.0f);
      if (r) r->SetFlipX(true);
      break;
  }
}

void EnemyAnimationComponent::PlayEndEffect() {
  if (eff_end.eff.empty()) return;
  if (!effLoaded_) {
    // Set before the load, so a name that fails to load is tried once and not again at each death.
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
      // The tint replaces red, green and blue only; the alpha comes from the particle system's own
      // start colour.
      c.a = ps->Settings().startColor.a.a;
      ps->SetStartColor(c);
    }
  // Started last, once the effect stands in place and has its colour.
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
  // Emptied first, so that initialising again does not list a component twice and fire it twice.
  deadEvents.clear();
  for (EnemyDeadEvent* e : found) deadEvents.emplace_back(e);
}

void EnemyCommonBase::OnSpawn() {
  EnemyObject::OnSpawn();
  // A pooled enemy may come back still in a sideways state, so it is put back to Normal.
  if (EnemyAnimationComponent* a = animComponent.Get()) a->SetAnimState(EnemyAnimState::Normal);
}

eng::SpriteRenderer* EnemyCommonBase::FindSpriteRenderer() {
  if (EnemyAnimationComponent* a = animComponent.Get())
    if (eng::SpriteRenderer* r = a->spRenderer.Get()) return r;
  return EnemyObject::FindSpriteRenderer();
}

void EnemyCommonBase::TakeDamage(const DamageInfo& info) {
  if (!IsSpawned()) return;
  // Both kinds of damage count in full: with 5 hp, a hit of 4 normal and 3 spell gives -2, which
  // is set to 0 before Die runs.
  hp -= info.normalDamage + info.spellDamage;
  if (hp <= 0.0f) {
    hp = 0.0f;
    Die(true, true, true);
  }
  // The killing hit scores as well: a damageCount of 3 adds 30. Die may already have handed the
  // enemy back by now, so nothing of its own is touched here.
  PlayerStatus::AddScore(10LL * info.damageCount);
}

void EnemyCommonBase::Kill(bool dropItems, bool fireEvents) {
  if (!IsSpawned()) return;
  hp = 0.0f;
  Die(false, dropItems, fireEvents);
}

// Dead events, drops and the effect come first because they need the enemy still spawned and in
// place. Recycle must stay last, since it returns the object to its pool or destroys it.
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
  // The bounds are exclusive: 0.9 still counts as Normal, 1.2 turns right and -1.2 turns left.
  // Small sideways drift therefore doesn't flip the sprite.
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

void EnemyObject_CS::Setup(std::int32_t index, std::shared_ptr<BulletRuntimeData> d, float x, float y, float direction,
                           std::shared_ptr<const EmitterTemplate> bindSource, bool follow, std::int32_t frame) {
  emitterIndex = index;
  data = std::move(d);
  bindSource_ = std::move(bindSource);
  followOwner = follow;
  speedDirection = direction;
  emitterFrame = frame;
  // Placed before the record is read, because ReadData evaluates the record against this position.
  GetTransform()->SetPosition({x, y, 0.0f});
  if (data) {
    ReadData(*data);
    ReadDrops(*data);
  }
  RotateTo(SetUpHeading());
  GetTransform()->SetLocalScale({sizeScaleW, sizeScaleH, 1.0f});
}

void EnemyObject_CS::ReadData(const BulletRuntimeData& d) {
  const eng::Vec3 p = GetTransform()->GetPosition();
  SetMaxHP(d.hp.GetValue());
  sortingLayerType = d.sortingLayerType;
  style = d.style;
  colorStyle = d.colorStyle;
  ReadRecord(d, RTSubject::At({p.x, p.y}));
  unableGetDamageBeforeShoot = d.unableGetDamageBeforeShoot;
}

void EnemyObject_CS::ReadDrops(const BulletRuntimeData& d) {
  dropItems.clear();
  // Counts are evaluated here, once per set-up, so the drops are settled before the enemy dies.
  for (const DropItemTemplate& drop : d.dropItems) dropItems.push_back({drop.type, drop.count.GetValue()});
}

// The direct parent is the emitter that fired this enemy; the owner to follow is the object
// carrying that emitter. Null when either is absent.
BaseObject* EnemyObject_CS::GetParentObject() const {
  const BaseObject* emitter = GetParent();
  return emitter ? emitter->GetParent() : nullptr;
}

void EnemyObject_CS::CaptureParentOffset(bool atSpawn) {
  CaptureOwner(GetParentObject(), GetTransform()->GetPosition(), atSpawn);
}

void EnemyObject_CS::ApplyColor() { SetColor(RecordColor()); }

void EnemyObject_CS::ApplyLayer(bool newOrder) {
  SetAdditive(useAddtiveEffect);
  SetSortingLayer(sortingLayerType == SortingLayerType::Fg ? "enemy_fg" : "enemy");
  // A new order number changes how the enemy stacks among others on its layer.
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

// When following, the answer is the direction ComputeMotion last stored, which includes the
// owner's turning.
float EnemyObject_CS::GetMoveDirection() const { return followOwner ? moveDirection : RecordMoveDirection(); }

// ---- life cycle ----

void EnemyObject_CS::OnSpawn() {
  EnemyCommonBase::OnSpawn();
  enemyFrame = 0;
  // A reused enemy may carry these flags over from its last life, and both would act at once: one
  // removes it, the other lets damage through.
  destroyRequested = false;
  ownEmitterFired = false;
  ApplyColor();
  ApplyLayer(true);
  SetVisible(true);
  SpawnEmitters();
  if (followOwner) CaptureParentOffset(true);
}

void EnemyObject_CS::SpawnEmitters() {
  if (!bindSource_) return;
  const auto* firing = dynamic_cast<const EmitterObject_CS*>(GetParent());
  // The new emitters nest below the depth of the emitter that fired this enemy, or below 0 when
  // the parent is not such an emitter.
  EmitterObject_CS::StartBound(this, *bindSource_, firing ? firing->bindDepth : 0, false);
}

void EnemyObject_CS::OnUpdate() {
  ++enemyFrame;
  ++emitterFrame;
  // With a lifeTime of 60, frames 1 to 60 run in full and frame 61 removes the enemy before its
  // events.
  if (enemyFrame > lifeTime) {
    Despawn();
    Recycle();
    return;
  }
  RunEvents(enemyFrame);
  // An event may have ended this enemy's life, in which case the rest of the step must not touch
  // it.
  if (!IsSpawned()) return;
  if (destroyRequested) {
    destroyRequested = false;
    // The death effect is skipped when the enemy is already off screen beyond its margin.
    if (IsInScreenWithMargin(screenSizeOffsetW, screenSizeOffsetH)) PlayDeathEffect();
    Despawn();
    Recycle();
    return;
  }
  UpdateMoveAnimation(ComputeMotion());
  // Tested after the move, on the new position. A protect time of 30 makes frame 31 the first that
  // can remove the enemy, which lets it start outside and fly in.
  if (destroyOnOutside && enemyFrame > destroyOnOutsideProtectTime &&
      !IsInScreenWithMargin(screenSizeOffsetW, screenSizeOffsetH)) {
    Despawn();
    Recycle();
  }
}

eng::Vec2 EnemyObject_CS::ComputeMotion() {
  eng::Vec2 v = AccelerateAndLimit(StgMath::AngleToDirection(speedDirection));
  eng::Transform* t = GetTransform();
  const eng::Vec3 old = t->GetPosition();
  if (followOwner) {
    if (const BaseObject* owner = GetParentObject()) {
      const FollowStep step = TurnWithOwner(owner->GetFacingAngle(), v, moveSpeed);
      // A negative speed moves backwards, so the stored direction is turned half round: 90 becomes
      // 270.
      moveDirection = step.moveDir + (moveSpeed < 0.0f ? 180.0f : 0.0f);
      const float facing = FacingAfterMove(step.facing);
      const eng::Vec3 o = owner->GetTransform()->GetPosition();
      // Built from the owner's present position rather than the enemy's old one, so the enemy is
      // carried along when the owner moves.
      const eng::Vec3 next{o.x + step.offset.x + step.velocity.x, o.y + step.offset.y + step.velocity.y,
                           o.z + step.offset.z};
      t->SetPosition(next);
      RotateTo(facing);
      facingAngle = facing;
      // The offset is taken again from the new place, so the next step turns and moves from here
      // and doesn't repeat this step's movement.
      CaptureParentOffset(false);
      // The owner's movement is included: going from x 10 to 11.5 returns 1.5, enough for the
      // right-moving animation even if the enemy itself stands still.
      return {next.x - old.x, next.y - old.y};
    }
  }
  // Also reached when a following enemy has lost its owner; it then flies on freely from where it
  // is.
  v = FreeStep(v);
  const float facing = FacingAfterMove(forwardDir);
  t->SetPosition({old.x + v.x, old.y + v.y, old.z});
  RotateTo(facing);
  facingAngle = facing;
  return v;
}

void EnemyObject_CS::OnDespawn() {
  EnemyCommonBase::OnDespawn();
  DespawnChildren();
  ReleaseRecord();
}

// ---- damage and death ----

void EnemyObject_CS::TakeDamage(const DamageInfo& info) {
  // Refuses the whole hit, score included, since the base class is what adds the score.
  if (unableGetDamageBeforeShoot && !ownEmitterFired) return;
  EnemyCommonBase::TakeDamage(info);
}

void EnemyObject_CS::Die(bool shotDown, bool dropItems, bool fireEvents) {
  if (!IsSpawned()) return;
  // Emitters set to fire on death must do so before the base class despawns the enemy, because
  // OnDespawn takes the children down too. shotDown is true for damage and false for Kill.
  for (BaseObject* child : GetChildren())
    if (auto* e = dynamic_cast<EmitterObject_CS*>(child)) e->FireOnParentDeath(shotDown);
  EnemyCommonBase::Die(shotDown, dropItems, fireEvents);
}

void EnemyObject_CS::FireDeadEvents() {
  // The record's actions run before the dead events attached as components.
  RunDeathActions();
  EnemyCommonBase::FireDeadEvents();
}

BaseObject* EnemyObject_CS::AncestorAt(std::int32_t offset) {
  BaseObject* o = this;
  // Offset 0 is this enemy, 1 the emitter that fired it, 2 that emitter's owner. Going past the
  // top gives null, which both tree actions accept.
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
        CancelTreeBullets(AncestorAt(e.DestroySelfBullet_RootObjOffset), e.DestroySelfBullet_DropScore, e.forceDestroy);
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
    // A visitor that returns false cuts off everything below that object, though its siblings are
    // still walked.
    if (!visit(o)) continue;
    for (BaseObject* c : o->GetChildren())
      if (c) stack.push_back(c);
  }
}

}  // namespace

void EnemyObject_CS::CancelTreeBullets(BaseObject* root, bool dropScore, bool force) {
  if (!root) return;
  // Collected first and erased afterwards, so that erasing cannot change the tree during the walk.
  // A reference that has gone empty by its turn is skipped.
  std::vector<eng::Ref<BulletObject_CS>> found;
  // The walk starts at the root's children, so a root that is itself a bullet is added here.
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
    // Without force, bullets that are not erasable are left alone.
    if (b && (force || b->IsErasable())) b->Erase(dropScore);
  }
}

void EnemyObject_CS::KillSubEnemies(BaseObject* root, bool dropItems) {
  if (!root) return;
  std::vector<eng::Ref<EnemyObject_CS>> found;
  // This enemy is left out because it is in the middle of Die and still counts as spawned: killing
  // it here would enter Die again and recycle it too early.
  if (auto* e = dynamic_cast<EnemyObject_CS*>(root); e && e != this) found.emplace_back(e);
  WalkTree(root, [&](BaseObject* o) {
    if (auto* e = dynamic_cast<EnemyObject_CS*>(o)) {
      if (e != this) found.emplace_back(e);
      // Also true for this enemy, so what it fired is still searched for sub-enemies.
      return true;
    }
    return dynamic_cast<EmitterObject*>(o) != nullptr || dynamic_cast<BulletObject_CS*>(o) != nullptr;
  });
  for (const auto& ref : found)
    if (EnemyObject_CS* e = ref.Get()) e->Kill(dropItems, false);
}

// ---- events ----

void EnemyObject_CS::RunEvents(std::int32_t frame) {
  WalkEventGroups(frame, *GetTransform(),
                  [this](const BulletEventResultTemplate& r, std::int32_t group) { ExecuteAction(r, group); });
}

// Directions change as plain numbers: an enemy turns the way the numbers go.
void EnemyObject_CS::ExecuteAction(const BulletEventResultTemplate& r, std::int32_t group) {
  // Results shared with other record-driven objects are handled first; only what is left over
  // reaches the switch.
  if (ApplyCommonResult(*this, r, group, DirectionChange::Plain)) return;
  switch (r.type) {
    case BulletResultType::Additive:
      useAddtiveEffect = r.floatValue.m_Value > 0.5f;
      // Needed for the new flag to reach the renderer; the enemy also takes a new sorting order.
      ApplyLayer(true);
      break;
    // Only noted here: OnUpdate removes the enemy once the event walk has finished, so later
    // results of this step still find it spawned.
    case BulletResultType::DestroySelf: destroyRequested = true; break;
    default: break;  // an enemy keeps its look through a style result
  }
}

}  // namespace qv
