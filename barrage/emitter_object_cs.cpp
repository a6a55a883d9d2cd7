/*
 * Runs a data-driven emitter from set-up to its return to the factory. Set-up copies the template
 * into a runtime record and a shared bullet record, and must come before Spawn, because OnSpawn
 * reads the bind flags and the parent frame. Each update then advances the cycle, runs the events,
 * refreshes the emit values if a volley is coming, moves and fires. Events mostly change the
 * records, while volleys and motion read the cached cur values, so a change shows only once its
 * value is evaluated again. Despawning drops both records.
 */
#include "barrage/emitter_object_cs.h"

#include <algorithm>
#include <cmath>

#include "barrage/bullet_factory.h"
#include "barrage/bullet_object_cs.h"
#include "barrage/emitter_factory.h"
#include "barrage/enemy_factory.h"
#include "barrage/enemy_object_cs.h"
#include "effects/effect_factory.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "stg/enemy_object.h"
#include "stg/game_context_factories.h"
#include "stg/game_context_fight.h"
#include "stg/rt_number.h"
#include "stg/sound_effects.h"
#include "stg/stage_registry.h"
#include "stg/stg_math.h"
#include "stg/stg_random.h"
#include "stg/value_changer.h"

namespace qv {

namespace {

// Each limit is reported once per process.
void LogLimitOnce(bool& logged, const char* what, int limit) {
  if (logged) return;
  logged = true;
  eng::Log::Error("EmitterObject_CS: {0} above {1}; clamped to it", what, limit);
}

}  // namespace

EmitterObject_CS::EmitterObject_CS() = default;

eng::Vec2 EmitterObject_CS::Position2D() const {
  const eng::Vec3 p = GetTransform()->GetPosition();
  return {p.x, p.y};
}

// ---- set-up ----

void EmitterObject_CS::Setup(std::shared_ptr<const EmitterTemplate> tpl, float x, float y, bool place) {
  SetupCore(std::move(tpl), x, y, place, nullptr, 0);
}

void EmitterObject_CS::SetupBound(std::shared_ptr<const EmitterTemplate> tpl, float x, float y,
                                  const EmitterBindFlags& flags, std::int32_t frame) {
  SetupCore(std::move(tpl), x, y, true, &flags, frame);
}

// Shared set-up for free and bound emitters; non-null flags mean bound. Without a template it
// stops before anything else is written.
void EmitterObject_CS::SetupCore(std::shared_ptr<const EmitterTemplate> tpl, float x, float y, bool place,
                                 const EmitterBindFlags* flags, std::int32_t frame) {
  template_ = std::move(tpl);
  if (!template_) return;
  runtimeData.emplace(*template_);
  // Shared ownership, because each bullet and enemy fired receives this same record in its Setup
  // and can hold it after the emitter has let go.
  bulletData = std::make_shared<BulletRuntimeData>(template_->bullet);
  objectTemplate_ = bulletData->objectTemplate.empty()
                        ? nullptr
                        : eng::Resources::Load<eng::ObjectTemplate>(bulletData->objectTemplate);
  setupPosition = {x, y};
  if (flags) {
    // A bound emitter stays where its owner put it.
    placeAtSetupPosition = false;
    isBound = true;
    isRelativeBind = flags->isRelativeBind;
    isDeepBind = flags->isDeepBind;
    isMoveBind = flags->isMoveBind;
    shouldRelativeBindKeep = flags->shouldRelativeBindKeep;
    parentFrame = frame;
  } else {
    parentFrame = 0;
    placeAtSetupPosition = place;
    isBound = isRelativeBind = isDeepBind = isMoveBind = shouldRelativeBindKeep = false;
    if (place) GetTransform()->SetPosition({x, y, 0.0f});
  }
  ResetTiming();
}

void EmitterObject_CS::ResetTiming() {
  const EmitterRuntimeData& d = *runtimeData;
  cycleLength = d.layerDuration;
  loopCount = d.layerLoopCount;
  // The cycle counts from 1, so the active window cannot start earlier. A start of 30 with a
  // duration of 60 and no offset is active on cycle frames 30 to 89. The offset has to be set
  // before Setup for it to count here.
  firstActiveFrame = std::max(1, startOffset + d.start);
  activeDuration = d.duration;
  // The interval is left out because EvaluateEmitProperties sets it next; RestartCycle, which does
  // not call that, asks for it.
  EvaluateMotion(false);
  EvaluateEmitProperties();
  ResetGroupCounters();
}

void EmitterObject_CS::EvaluateMotion(bool withInterval) {
  const EmitterRuntimeData& d = *runtimeData;
  const RTSubject self = SubjectOf();
  curMoveSpeed = d.moveSpeed.GetValue();
  curSpeedDir = d.speedDir.GetValue(self);
  curAcceleration = d.acceleration.GetValue();
  curAccDir = d.accDir.GetValue(self);
  if (withInterval) curEmitInterval = std::max(1, d.emitInterval.GetValue());
  shootOnDead = d.shootOnDead;
}

// Gives relative numbers their reference points: the emitter's present position and, if there is a
// parent, the parent's. Results therefore depend on when it is called.
RTSubject EmitterObject_CS::SubjectOf() const {
  const eng::Vec2 p = Position2D();
  if (const BaseObject* parent = GetParent()) {
    const eng::Vec3 q = parent->GetTransform()->GetPosition();
    return RTSubject::WithParent(p, {q.x, q.y});
  }
  return RTSubject::At(p);
}

void EmitterObject_CS::EvaluateEmitProperties() {
  static bool loggedCount = false;
  const EmitterRuntimeData& d = *runtimeData;
  const RTSubject self = SubjectOf();
  curForwardDir = d.emitForwardDir.GetValue(self);
  curEmitPosX = d.emitPosX.GetValue(self);
  curEmitPosY = d.emitPosY.GetValue(self);
  curEmitRadius = d.emitRadius.GetValue();
  // The two angles are evaluated around the emit centre, so both centre coordinates have to be set
  // before them.
  curEmitRadiusDir = d.emitRadiusDir.GetValueAt(curEmitPosX, curEmitPosY);
  curEmitDirCount = d.emitDirCount.GetValue();
  if (curEmitDirCount > BarrageLimits::kMaxShotsPerVolley) {
    LogLimitOnce(loggedCount, "shots per volley", BarrageLimits::kMaxShotsPerVolley);
    // Only the cached count is cut; the record keeps its number, and the limit applies again at
    // each refresh.
    curEmitDirCount = BarrageLimits::kMaxShotsPerVolley;
  }
  curEmitInterval = std::max(1, d.emitInterval.GetValue());
  curEmitDegree = d.emitDegree.GetValueAt(curEmitPosX, curEmitPosY);
  curEmitRange = d.emitRange.GetValue();
  playShootSound = d.playShootSound;
  shootSoundNameDefine = d.shootSoundNameDefine;
  customShootSoundName = d.customShootSoundName.value_or(std::string());
}

// Brings everything a volley reads up to date. For a move-bound emitter that includes how far the
// parent has turned since the spawn, which SpreadAngle adds to each shot.
void EmitterObject_CS::RefreshEmitProperties() {
  EvaluateEmitProperties();
  if (isMoveBind) CaptureParentRotation(false);
}

void EmitterObject_CS::ResetGroupCounters() {
  groupFrameOffsets.assign(runtimeData ? runtimeData->eventGroups.size() : 0, 0);
}

void EmitterObject_CS::CaptureParentDirection() {
  const BaseObject* p = GetParent();
  // Other emitters keep the zero set at spawn. A relative-bound one keeps the direction captured
  // at spawn, unless shouldRelativeBindKeep has it captured again before volleys.
  if (isBound && isRelativeBind && p) parentMoveDir = p->GetMoveDirection();
}

void EmitterObject_CS::CaptureParentRotation(bool atSpawn) {
  const BaseObject* p = GetParent();
  if (!p) return;
  if (atSpawn)
    parentFacingAtSpawn = p->GetFacingAngle();
  else
    parentFacingDelta = std::fmod(p->GetFacingAngle() - parentFacingAtSpawn, 360.0f);
}

// Starts the next cycle from the template, undoing what events did to the records. Running changes
// are dropped as well, since they would go on writing old targets into the fresh values. The emit
// values other than the interval stay cached until the next refresh.
void EmitterObject_CS::RestartCycle() {
  if (template_) {
    runtimeData->CopyFrom(*template_);
    // In place: what this emitter fired reads the reloaded record too.
    bulletData->CopyFrom(template_->bullet);
    if (placeAtSetupPosition) GetTransform()->SetPosition({setupPosition.x, setupPosition.y, 0.0f});
  }
  EvaluateMotion(true);
  ClearTweens();
}

void EmitterObject_CS::ClearTweens() {
  for (ValueChanger* t : tweens)
    if (t) t->Recycle();
  tweens.clear();
}

void EmitterObject_CS::SetFrameTime(std::int32_t frame) {
  frameTime = frame;
  cycleFrame = frame;
}

// ---- life cycle ----

void EmitterObject_CS::OnSpawn() {
  EmitterObject::OnSpawn();
  cycleFrame = loopIndex = activeFrame = pendingExtraVolleys = 0;
  stopped = false;
  parentMoveDir = parentFacingAtSpawn = parentFacingDelta = 0.0f;
  hasFired = false;
  // A non-deep child runs on its owner's emitter timeline.
  if (isBound && !isDeepBind) cycleFrame = parentFrame;
  CaptureParentDirection();
  if (isMoveBind) CaptureParentRotation(true);
}

// One step of the emitter. The cycle frame runs from 1 to cycleLength, and events and volleys
// happen only inside the active window.
void EmitterObject_CS::OnUpdate() {
  if (!runtimeData) return;
  ++cycleFrame;
  if (cycleFrame > cycleLength) {
    cycleFrame = 1;
    ++loopIndex;
    // A loop count of zero or less repeats without end. With a count of 2, the first wrap restarts
    // the cycle and the second leads to the despawn below.
    if (loopCount <= 0 || loopIndex < loopCount) {
      RestartCycle();
      ResetGroupCounters();
    }
  }
  if (loopCount >= 1 && loopIndex >= loopCount) {
    Despawn();
    Recycle();
    return;
  }
  if (cycleFrame < firstActiveFrame) return;
  if (cycleFrame >= firstActiveFrame + activeDuration) {
    // In the last loop the emitter ends as soon as its active window has passed, without waiting
    // out the rest of the cycle. An endless emitter never matches here.
    if (loopIndex == loopCount - 1) {
      Despawn();
      Recycle();
    }
    return;
  }
  activeFrame = cycleFrame - firstActiveFrame + 1;
  UpdateEvents(activeFrame);
  if (!IsSpawned()) return;
  // Active frames count from 1, so an interval of 20 fires first on frame 20, then on 40. The test
  // follows the events so that an interval changed this step already counts.
  const bool due = activeFrame % curEmitInterval == 0;
  bool refresh = false;
  if (due || pendingExtraVolleys > 0) {
    // Checked only when a volley is due or pending, so a stage emitter keeps moving during a boss
    // fight until its next volley, then ends along with the stage emitters of its group.
    if (!CanContinue()) {
      stopped = true;
      KillGroupStageEmitters();
    }
    refresh = true;
  }
  if (stopped) {
    stopped = false;
    Despawn();
    Recycle();
    return;
  }
  if (refresh) {
    // Refreshing before the motion means the volley uses the emit position as it was before this
    // step's move.
    RefreshEmitProperties();
    if (shouldRelativeBindKeep) CaptureParentDirection();
  }
  UpdateMotion();
  if (due) Fire();
  if (pendingExtraVolleys > 0) {
    static bool loggedVolleys = false;
    if (pendingExtraVolleys > BarrageLimits::kMaxVolleysPerStep) {
      LogLimitOnce(loggedVolleys, "volleys per step", BarrageLimits::kMaxVolleysPerStep);
      pendingExtraVolleys = BarrageLimits::kMaxVolleysPerStep;
    }
    // Extra volleys reuse the values of this step's refresh. Any of them may end the emitter,
    // hence the check on each pass.
    for (std::int32_t i = 0; i < pendingExtraVolleys && IsSpawned(); ++i) Fire();
    pendingExtraVolleys = 0;
  }
}

bool EmitterObject_CS::CanContinue() const { return !(stageEmitter && GameContext::bossFightActive); }

// Ends the other stage emitters of this group; the caller ends this one through its stopped flag.
void EmitterObject_CS::KillGroupStageEmitters() {
  StageRegistry* director = StageRegistry::Running();
  if (!director) return;
  auto& list = director->objController.emitterList;
  // The count is taken up front and the walk goes by index, because each Despawn unregisters an
  // emitter from this same list during the walk.
  const std::size_t count = list.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    EmitterObject* other = list.items[i];
    if (!other || other == this || !other->IsStageEmitter() || other->GetGroupId() != groupId) continue;
    other->Despawn();
    other->Recycle();
  }
}

void EmitterObject_CS::UpdateMotion() {
  eng::Vec2 v = StgMath::AngleToDirection(curSpeedDir) * curMoveSpeed;
  // Acceleration is added as a vector, and speed and direction are derived again from the sum:
  // speed 3 with an acceleration of 4 at a right angle becomes 5. Without acceleration both stay
  // untouched, so no rounding builds up.
  if (curAcceleration != 0.0f) {
    v += StgMath::AngleToDirection(curAccDir) * curAcceleration;
    curMoveSpeed = std::sqrt(v.x * v.x + v.y * v.y);
    curSpeedDir = StgMath::DirectionToAngle(v);
  }
  if (v.x == 0.0f && v.y == 0.0f) return;
  eng::Transform* t = GetTransform();
  // A bound emitter moves relative to its owner, so it is still carried along by the owner's own
  // motion.
  if (isBound)
    t->SetLocalPosition(t->GetLocalPosition() + eng::Vec3(v.x, v.y, 0.0f));
  else
    t->SetPosition(t->GetPosition() + eng::Vec3(v.x, v.y, 0.0f));
}

// ---- volleys ----

float EmitterObject_CS::SpreadAngle(std::int32_t i, std::int32_t n) const {
  // Dividing by n rather than n - 1 keeps a full circle from doubling its first shot: a range of
  // 360 with 4 shots gives -135, -45, 45 and 135. A range of 90 with 3 shots gives -30, 0 and 30,
  // and a single shot goes to the middle.
  const float step = curEmitRange / static_cast<float>(n);
  const float base = parentFacingDelta + ((step * static_cast<float>(n - 1)) * -0.5f + 0.0f);
  return base + step * static_cast<float>(i);
}

// Fires one volley from the cached values; a caller that needs current ones refreshes first. A
// count of zero or less fires nothing and plays no sound.
void EmitterObject_CS::Fire() {
  const std::int32_t n = curEmitDirCount;
  if (n <= 0 || !bulletData) return;
  for (std::int32_t i = 0; i < n && IsSpawned(); ++i) {
    const float a = SpreadAngle(i, n);
    // The radius direction decides where on the circle a shot starts, while the forward direction
    // and emit angle decide where it flies. The spread and the parent's direction go into both.
    const eng::Vec2 offset = StgMath::AngleToDirection(parentMoveDir + (a + curEmitRadiusDir)) * curEmitRadius;
    const eng::Vec2 position{curEmitPosX + offset.x, curEmitPosY + offset.y};
    const float direction = ((a + curForwardDir) + curEmitDegree) + parentMoveDir;
    SpawnShot(position, direction);
  }
  QueueShootSound();
  // The owner is told once per spawn, after the first volley.
  if (!hasFired) {
    hasFired = true;
    // An enemy that cannot be hurt before it shoots waits for this.
    if (auto* owner = dynamic_cast<EnemyObject_CS*>(GetParent())) owner->OnOwnEmitterFired();
  }
}

// Queues one sound per volley, not per shot; the default sound depends on whether the bullet is a
// laser.
void EmitterObject_CS::QueueShootSound() {
  if (!playShootSound) return;
  std::string name;
  switch (shootSoundNameDefine) {
    case SoundNameDefine::Custom: name = customShootSoundName; break;
    case SoundNameDefine::Charge:
    case SoundNameDefine::BulletShoot:
      if (const char* s = SoundEffects::GetEmitterSoundName(shootSoundNameDefine)) name = s;
      break;
    case SoundNameDefine::Default:
      name = bulletData->bulletType == BulletType::Laser ? "se_lazer00" : "se_tan00a";
      break;
    default: return;
  }
  SoundEffects::QueueSE(name);
}

void EmitterObject_CS::SpawnShot(eng::Vec2 position, float direction) {
  switch (bulletData->objectType) {
    case BarrageObjectType::Bullet: SpawnBullet(position, direction); break;
    case BarrageObjectType::Enemy: SpawnEnemy(position, direction); break;
    case BarrageObjectType::Effect: SpawnEffect(position); break;
    default: break;
  }
}

void EmitterObject_CS::SpawnBullet(eng::Vec2 position, float direction) {
  BulletFactory* factory = GameContext::bulletFactory;
  // Here and in the other spawn methods, a missing factory or a failed acquire skips the shot
  // quietly.
  if (!factory) return;
  const BulletRuntimeData& d = *bulletData;
  BulletObject_CS* bullet = nullptr;
  BulletStyle style = d.style;
  ColorStyle color = d.colorStyle;
  if (d.bulletType == BulletType::Laser) {
    bullet = factory->SpawnLaser(d.laserType, color);
  } else if (d.bulletType == BulletType::Normal) {
    if (style == BulletStyle::Random) {
      // Random style needs both lists to be filled, or the shot is dropped. Style and colour are
      // drawn separately for each shot, so any pairing can occur; a list with one entry uses it
      // without a draw.
      if (!d.randomStyles || !d.randomColors || d.randomStyles->empty() || d.randomColors->empty()) return;
      const auto ns = static_cast<std::int32_t>(d.randomStyles->size());
      const std::int32_t si = ns < 2 ? 0 : StgRandom::NextIntInclusive(0, ns - 1);
      const auto nc = static_cast<std::int32_t>(d.randomColors->size());
      const std::int32_t ci = nc < 2 ? 0 : StgRandom::NextIntInclusive(0, nc - 1);
      style = (*d.randomStyles)[static_cast<std::size_t>(si)];
      color = (*d.randomColors)[static_cast<std::size_t>(ci)];
    }
    bullet = factory->SpawnBullet(style, color, objectTemplate_);
  }
  if (!bullet) return;
  // Side, parent and depth are in place before Setup and Spawn run, so both can rely on them.
  bullet->isPlayerSide = isPlayerSide;
  bullet->parent = this;
  AddChild(bullet);
  bullet->bindDepth = bindDepth;
  bullet->Setup(runtimeData->index, bulletData, d.bulletType, style, color, position, direction, template_, isMoveBind,
                activeFrame);
  bullet->Spawn();
}

void EmitterObject_CS::SpawnEnemy(eng::Vec2 position, float direction) {
  EnemyFactory* factory = GameContext::enemyFactory;
  if (!factory) return;
  EnemyObject* taken = factory->Acquire(objectTemplate_);
  if (!taken) return;
  auto* enemy = dynamic_cast<EnemyObject_CS*>(taken);
  if (!enemy) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      eng::Log::Error("EmitterObject_CS: enemy template '{0}' has no data-driven enemy", bulletData->objectTemplate);
    }
    // The object was already taken from the factory, so one of the wrong kind is handed back
    // rather than lost.
    factory->Release(taken);
    return;
  }
  enemy->parent = this;
  AddChild(enemy);
  enemy->Setup(runtimeData->index, bulletData, position.x, position.y, direction, template_, isMoveBind, activeFrame);
  enemy->Spawn();
}

// An effect gets only a position: it has no direction and is not added to this emitter's children.
void EmitterObject_CS::SpawnEffect(eng::Vec2 position) {
  EffectFactory* factory = GameContext::effectFactory;
  if (!factory || !objectTemplate_) return;
  EffectCommon* effect = factory->SpawnPooledEffect(objectTemplate_);
  if (!effect) return;
  effect->GetTransform()->SetPosition({position.x, position.y, 0.0f});
  effect->Spawn();
}

// Starts the emitters bound to a template on the object that was just given to them as owner. Each
// child lies one level deeper than its owner, and the depth limit stops templates that bind each
// other from nesting without end.
void EmitterObject_CS::StartBound(BaseObject* owner, const EmitterTemplate& source, std::int32_t ownerDepth,
                                  bool playerSide) {
  static bool loggedDepth = false;
  static bool loggedChildren = false;
  const BarrageTemplate* barrage = source.owner;
  EmitterFactory* factory = GameContext::emitterFactory;
  if (!owner || !source.binds || !barrage || !factory) return;
  if (ownerDepth >= BarrageLimits::kMaxBindDepth) {
    if (!loggedDepth) {
      loggedDepth = true;
      eng::Log::Error("EmitterObject_CS: bound emitters nest deeper than {0} levels; the deeper ones are not started",
                      BarrageLimits::kMaxBindDepth);
    }
    return;
  }
  const BaseObject* firing = owner->GetParent();
  // The timeline of whatever fired the owner; a child that is not deep-bound starts its cycle at
  // this frame. An owner without a parent gives 0.
  const std::int32_t frame = firing ? firing->GetFrameTime() : 0;
  ObjController* objects = StageRegistry::Objects();
  for (const EmitterBindLink& link : *source.binds) {
    if (!link.child || !link.child->enable) continue;
    if (objects && objects->childEmittersThisStep >= BarrageLimits::kMaxChildEmittersPerStep) {
      if (!loggedChildren) {
        loggedChildren = true;
        eng::Log::Error("EmitterObject_CS: more than {0} child emitters per step; the rest are not started",
                        BarrageLimits::kMaxChildEmittersPerStep);
      }
      // Leaves the whole loop, since the counter is shared by the step and later links would meet
      // the same limit.
      return;
    }
    EmitterObject_CS* child = factory->AcquireWithFlags(false, playerSide);
    if (!child) continue;
    if (objects) ++objects->childEmittersThisStep;
    // Transform and parent are set before SetupBound because it evaluates relative numbers through
    // SubjectOf, which reads both.
    child->GetTransform()->SetParent(owner->GetTransform(), false);
    child->GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    child->parent = owner;
    owner->AddChild(child);
    child->bindDepth = ownerDepth + 1;
    child->SetupBound(barrage->Share(link.child), link.child->posX, link.child->posY, link.flags, frame);
    child->Spawn();
  }
}

// Fires a last volley, whatever the interval, if the parent was shot down and the template asks
// for it. It has to run before this emitter despawns, while the record still exists.
void EmitterObject_CS::FireOnParentDeath(bool shotDown) {
  if (!shotDown || !shootOnDead || !runtimeData) return;
  RefreshEmitProperties();
  if (shouldRelativeBindKeep) CaptureParentDirection();
  Fire();
}

void EmitterObject_CS::OnDespawn() {
  EmitterObject::OnDespawn();
  template_.reset();
  runtimeData.reset();
  bulletData.reset();
  objectTemplate_.reset();
  ClearTweens();
  groupFrameOffsets.clear();
  variables.Clear();
  // Set-up does not write these two, so they are cleared here to keep the next user of the pooled
  // emitter from inheriting them.
  startOffset = 0;
  bindDepth = 0;
}

void EmitterObject_CS::OnDestroyed() { EmitterObject::OnDestroyed(); }

// Hands the emitter back for reuse, or destroys it if there is no factory. Callers in this code
// despawn it first, so it is released with its records and changes already dropped.
void EmitterObject_CS::Recycle() {
  if (EmitterFactory* f = GameContext::emitterFactory)
    f->Release(this);
  else
    DestroySelf();
}

}  // namespace qv
