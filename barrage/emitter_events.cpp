// The emitter's event groups: conditions, results and the changes they start.

#include <algorithm>
#include <cmath>

#include "barrage/emitter_object_cs.h"
#include "barrage/event_walk.h"
#include "effects/shake_controller.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "stg/game_context_plane.h"
#include "stg/sound_effects.h"
#include "stg/stg_math.h"
#include "stg/value_changer.h"

namespace qv {

namespace {

// A linear change that lasts one step has nothing to spread over time, so the Change methods write
// its result straight into the number. Every other mode or duration, a one-step change in another
// mode included, goes through a value changer.
bool Immediate(const EmitterEventResultTemplate& r) { return r.changeMode == ChangeMode::Linear && r.changeTime == 1; }

// The plain flag a switch result carries, without a random draw.
bool SwitchOn(const EmitterEventResultTemplate& r) { return r.floatValue.m_Value > 0.5f; }

}  // namespace

// Walks the groups in order and applies each event whose conditions hold, then steps the running
// changes. Conditions are evaluated one event at a time, so an immediate result is already in
// place when the next event is tested. The frame passed in is the active frame, which OnUpdate
// counts from 1 within a cycle.
void EmitterObject_CS::UpdateEvents(std::int32_t frame) {
  if (!runtimeData) return;
  const auto& groups = runtimeData->eventGroups;
  // The offsets are a separate list, sized by ResetGroupCounters and emptied on despawn, so the
  // shorter of the two lists bounds the walk.
  const std::size_t n = std::min(groups.size(), groupFrameOffsets.size());
  for (std::size_t i = 0; i < n; ++i) {
    const EmitterEventGroupTemplate& g = groups[i];
    // The offset advances before the enable test, so a disabled group keeps its loop timing in
    // step with the others.
    groupFrameOffsets[i] =
        AdvanceGroupFrameOffset(groupFrameOffsets[i], frame, g.loopInterval, g.loopIntervalIncreasement);
    if (!g.enable) continue;
    for (const EmitterEventTemplate& e : g.events) {
      if (!runtimeData) return;  // a result ended the emitter's data
      if (e.enable && EvaluateConditions(e.conditions, frame, groupFrameOffsets[i]))
        ApplyEventResult(e.result, static_cast<std::int32_t>(i));
    }
  }
  // Stepping comes after the walk, so a change started by an event above is already in the list
  // for this step.
  StepTweens();
}

void EmitterObject_CS::StepTweens() { EventWalk::StepChanges(tweens); }

// Puts the changer in the emitter's list under the index of the group that started it. That tag is
// what lets a ClearGroupChanges result end its own group's changes and leave those of other groups
// running.
void EmitterObject_CS::AddTween(ValueChanger* changer, std::int32_t group) {
  changer->SetTag(group);
  tweens.push_back(changer);
}

void EmitterObject_CS::ClearGroupTweens(std::int32_t group) { EventWalk::ClearGroupChanges(tweens, group); }

bool EmitterObject_CS::EvaluateConditions(const std::vector<EmitterEventConditionTemplate>& conditions,
                                          std::int32_t frame, std::int32_t groupOffset) const {
  // The qv:: prefix is needed: the member of the same name hides the free function. The first
  // lambda marks the empty conditions, the second evaluates a real one for this emitter.
  return qv::EvaluateConditions(
      conditions, [](const EmitterEventConditionTemplate& c) { return c.type == EmitterConditionType::Null; },
      [&](const EmitterEventConditionTemplate& c) { return EvaluateCondition(c, frame, groupOffset); });
}

// Compares against live state: the position is read from the transform, while the emit values are
// the cached cur fields. Those change only on a refresh or through FollowChange, so a Radius
// result earlier in the same walk is not yet visible to a Radius condition. An unknown type is
// false.
bool EmitterObject_CS::EvaluateCondition(const EmitterEventConditionTemplate& c, std::int32_t frame,
                                         std::int32_t groupOffset) const {
  const CompareType op = c.compareType;
  const std::int32_t v = c.compareValue;
  switch (c.type) {
    // The group's offset shifts the threshold: with a compare value of 10 and an offset of 60, an
    // equality test matches at frame 70.
    case EmitterConditionType::CurrentFrame: return StgMath::CompareInt(op, frame, v + groupOffset);
    case EmitterConditionType::SelfX: return StgMath::CompareFloatInt(op, Position2D().x, v);
    case EmitterConditionType::SelfY: return StgMath::CompareFloatInt(op, Position2D().y, v);
    case EmitterConditionType::Radius: return StgMath::CompareFloatInt(op, curEmitRadius, v);
    case EmitterConditionType::RadiusDir: return StgMath::CompareFloatInt(op, curEmitRadiusDir, v);
    case EmitterConditionType::Count: return StgMath::CompareInt(op, curEmitDirCount, v);
    case EmitterConditionType::Interval: return StgMath::CompareInt(op, curEmitInterval, v);
    case EmitterConditionType::Angle: return StgMath::CompareFloatInt(op, curEmitDegree, v);
    case EmitterConditionType::Range: return StgMath::CompareFloatInt(op, curEmitRange, v);
    case EmitterConditionType::Variable: return variables.Compare(c.variableID, op, v);
    case EmitterConditionType::DistanceToPlayer: {
      const eng::Vec2 p = Position2D();
      const float dx = p.x - GameContext::playerPosition.x;
      const float dy = p.y - GameContext::playerPosition.y;
      // Both sides are squared, which spares a square root: a player 30 away in x and 40 in y
      // gives 2500 on the left.
      return StgMath::CompareFloat(op, dx * dx + dy * dy, StgMath::SquaredThreshold(v));
    }
    default: return false;
  }
}

// ---- number changes ----

void EmitterObject_CS::FollowChange(Follow what) {
  // Re-reads one cached cur value from the record after a change wrote to it. Needed where the
  // cache would otherwise keep the old value until a later refresh, or for the motion values until
  // the next cycle.
  if (!runtimeData) return;
  const EmitterRuntimeData& d = *runtimeData;
  switch (what) {
    case Follow::None: break;
    case Follow::PosX: curEmitPosX = d.emitPosX.GetValue(SubjectOf()); break;
    case Follow::PosY: curEmitPosY = d.emitPosY.GetValue(SubjectOf()); break;
    // Held at 1 or more because OnUpdate takes the active frame modulo this value; zero would
    // divide by zero.
    case Follow::Interval: curEmitInterval = std::max(1, d.emitInterval.GetValue()); break;
    case Follow::MoveSpeed: curMoveSpeed = d.moveSpeed.GetValue(); break;
    case Follow::SpeedDir: curSpeedDir = d.speedDir.GetValue(SubjectOf()); break;
    case Follow::Acceleration: curAcceleration = d.acceleration.GetValue(); break;
    case Follow::AccDir: curAccDir = d.accDir.GetValue(SubjectOf()); break;
  }
}

// Changes one number of the runtime or bullet record, at once or over time, then brings the cached
// copy named by follow up to date. The other Change methods for single numbers follow the same
// pattern with their own number type.
void EmitterObject_CS::ChangeFloat(RTFloatNumber& n, const EmitterEventResultTemplate& r, std::int32_t group,
                                   Follow follow) {
  if (Immediate(r)) {
    n = StgMath::ApplyChangeRTFloat(r.actionType, n, r.floatValue, r.isExplicitValue);
    FollowChange(follow);
    return;
  }
  // The changer keeps this raw address across steps, so the record must stay where it is while the
  // change runs. RestartCycle therefore copies into the existing records, and both it and
  // OnDespawn clear the list.
  RTFloatNumber* p = &n;
  auto* c = RTFloatValueChanger::Obtain();
  // The end value is worked out once, here, from the number as it stands when the event fires;
  // later steps move towards that fixed end.
  c->Setup([p] { return *p; }, StgMath::EvalChangeFloat(r.actionType, n, r.floatValue), r.changeMode, r.changeTime,
           r.calculateMode,
           [this, p, follow](RTFloatNumber v) {
             *p = v;
             FollowChange(follow);
           });
  AddTween(c, group);
}

// Integer counterpart of ChangeFloat: the operand is still the result's float value, and the
// conversion is left to the StgMath helpers.
void EmitterObject_CS::ChangeIntByFloat(RTIntNumber& n, const EmitterEventResultTemplate& r, std::int32_t group,
                                        Follow follow) {
  if (Immediate(r)) {
    n = StgMath::ApplyChangeRTIntByFloat(r.actionType, n, r.floatValue, r.isExplicitValue);
    FollowChange(follow);
    return;
  }
  RTIntNumber* p = &n;
  auto* c = RTIntValueChanger::Obtain();
  c->Setup([p] { return *p; }, StgMath::EvalChangeIntByFloat(r.actionType, n, r.floatValue), r.changeMode, r.changeTime,
           r.calculateMode,
           [this, p, follow](RTIntNumber v) {
             *p = v;
             FollowChange(follow);
           });
  AddTween(c, group);
}

// Angles may depend on a reference point. With fromCentre the point is the cached emit centre, the
// same one EvaluateEmitProperties uses when it reads the radius direction and the emit angle;
// otherwise it is the emitter itself, along with its parent if it has one.
void EmitterObject_CS::ChangeDir(RTDirNumber& n, const EmitterEventResultTemplate& r, std::int32_t group,
                                 bool fromCentre, Follow follow) {
  const eng::Vec2 centre{curEmitPosX, curEmitPosY};
  if (Immediate(r)) {
    n = fromCentre ? StgMath::ApplyChangeRTDirAt(r.actionType, n, r.dirValue, centre, r.isExplicitValue)
                   : StgMath::ApplyChangeRTDir(r.actionType, n, r.dirValue, SubjectOf(), r.isExplicitValue);
    FollowChange(follow);
    return;
  }
  // As with the other changes, the end angle is fixed now. If the emit centre or the emitter moves
  // while the change runs, the end does not follow it.
  const float end = fromCentre ? StgMath::EvalChangeDirAt(r.actionType, n, r.dirValue, centre)
                               : StgMath::EvalChangeDir(r.actionType, n, r.dirValue, SubjectOf());
  RTDirNumber* p = &n;
  auto* c = RTDirValueChanger::Obtain();
  c->Setup([p] { return *p; }, end, r.changeMode, r.changeTime, r.calculateMode,
           [this, p, follow](RTDirNumber v) {
             *p = v;
             FollowChange(follow);
           });
  AddTween(c, group);
}

// Positions are resolved against SubjectOf, so an operand can refer to the emitter's own place or
// its parent's at the moment the event fires.
void EmitterObject_CS::ChangePos(RTPosNumber& n, const EmitterEventResultTemplate& r, std::int32_t group,
                                 Follow follow) {
  if (Immediate(r)) {
    n = StgMath::ApplyChangeRTPos(r.actionType, n, r.posValue, SubjectOf(), r.isExplicitValue);
    FollowChange(follow);
    return;
  }
  RTPosNumber* p = &n;
  auto* c = RTPosValueChanger::Obtain();
  c->Setup([p] { return *p; }, StgMath::EvalChangePos(r.actionType, n, r.posValue, SubjectOf()), r.changeMode,
           r.changeTime, r.calculateMode,
           [this, p, follow](RTPosNumber v) {
             *p = v;
             FollowChange(follow);
           });
  AddTween(c, group);
}

// Moves the emitter itself along one world axis, chosen by x, where ChangePos alters the emit
// position in the record. The transform holds the value, so there is no number in the record to
// point a changer at.
void EmitterObject_CS::ChangeWorld(bool x, const EmitterEventResultTemplate& r, std::int32_t group) {
  const RTPosNumber& emitPos = x ? runtimeData->emitPosX : runtimeData->emitPosY;
  // An emit position relative to the emitter goes stale once the emitter moves, so it is evaluated
  // again after each write, provided the result asks for that. An absolute one does not depend on
  // the move and needs no follow-up.
  const Follow follow =
      r.updateEmitProperty && emitPos.IsSelfRelative() ? (x ? Follow::PosX : Follow::PosY) : Follow::None;
  eng::Transform* t = GetTransform();
  const eng::Vec3 p = t->GetPosition();
  const float end = StgMath::ApplyChangeFloat(r.actionType, x ? p.x : p.y, r.posValue.GetValue(SubjectOf()));
  auto set = [this, x, follow](float v) {
    // The position is read afresh on each write and only one axis is replaced, so a SelfX and a
    // SelfY change can run together, and alongside UpdateMotion, without undoing each other's
    // axis.
    eng::Transform* tr = GetTransform();
    eng::Vec3 q = tr->GetPosition();
    (x ? q.x : q.y) = v;
    tr->SetPosition(q);
    FollowChange(follow);
  };
  if (Immediate(r)) {
    set(end);
    return;
  }
  auto* c = FloatValueChanger::Obtain();
  c->Setup(
      [this, x] {
        const eng::Vec3 q = GetTransform()->GetPosition();
        return x ? q.x : q.y;
      },
      end, r.changeMode, r.changeTime, r.calculateMode, set);
  AddTween(c, group);
}

// Applies one operand to the emit angle and the radius direction together, through a single range
// call for both. The cached values are not touched, so the pair shows in the shots after the next
// RefreshEmitProperties.
void EmitterObject_CS::ChangeDirPair(const EmitterEventResultTemplate& r, std::int32_t group) {
  EmitterRuntimeData& d = *runtimeData;
  const eng::Vec2 centre{curEmitPosX, curEmitPosY};
  if (Immediate(r)) {
    auto [a, b] = StgMath::ApplyChangeRTDirRange(r.actionType, d.emitDegree, d.emitRadiusDir, r.dirValue, centre,
                                                 r.isExplicitValue);
    d.emitDegree = a;
    d.emitRadiusDir = b;
    return;
  }
  // Over time the pair becomes two independent changers, one per number. Both carry the same group
  // tag, so clearing the group ends both.
  const auto [endA, endB] =
      StgMath::EvalChangeDirRange(r.actionType, d.emitDegree, d.emitRadiusDir, r.dirValue, centre);
  // Plain names, not a structured binding: clang 14 cannot capture one.
  for (const auto& target : {std::pair{&d.emitDegree, endA}, std::pair{&d.emitRadiusDir, endB}}) {
    auto* p = target.first;
    const auto& end = target.second;
    auto* c = RTDirValueChanger::Obtain();
    c->Setup([p] { return *p; }, end, r.changeMode, r.changeTime, r.calculateMode, [p](RTDirNumber v) { *p = v; });
    AddTween(c, group);
  }
}

// Same scheme as ChangeDirPair, for the width and height scales in the bullet record.
void EmitterObject_CS::ChangeBulletSizePair(const EmitterEventResultTemplate& r, std::int32_t group) {
  BulletRuntimeData& b = *bulletData;
  if (Immediate(r)) {
    auto [w, h] =
        StgMath::ApplyChangeRTFloatRange(r.actionType, b.sizeScaleW, b.sizeScaleH, r.floatValue, r.isExplicitValue);
    b.sizeScaleW = w;
    b.sizeScaleH = h;
    return;
  }
  const auto [endW, endH] = StgMath::EvalChangeFloatRange(r.actionType, b.sizeScaleW, b.sizeScaleH, r.floatValue);
  for (const auto& target : {std::pair{&b.sizeScaleW, endW}, std::pair{&b.sizeScaleH, endH}}) {
    auto* p = target.first;
    const auto& end = target.second;
    auto* c = RTFloatValueChanger::Obtain();
    c->Setup([p] { return *p; }, end, r.changeMode, r.changeTime, r.calculateMode, [p](RTFloatNumber v) { *p = v; });
    AddTween(c, group);
  }
}

// ---- actions ----

void EmitterObject_CS::ChangeBulletStyle(const EmitterEventResultTemplate& r) {
  // What changes depends on the kind of object fired: a bullet takes the new style, colour and
  // random lists as well as the template, an enemy or effect takes the template only, and any
  // other kind is left as it is.
  BulletRuntimeData& b = *bulletData;
  switch (b.objectType) {
    case BarrageObjectType::Bullet:
      b.style = r.targetBulletStyle;
      b.colorStyle = r.targetBulletColorStyle;
      b.randomStyles = r.randomStyles;
      b.randomColors = r.randomColors;
      break;
    case BarrageObjectType::Enemy:
    case BarrageObjectType::Effect: break;
    default: return;
  }
  // The template is loaded only when its name differs, so an event that repeats the same target
  // costs no load. An empty name clears the cached template, after which SpawnEffect produces
  // nothing.
  if (b.objectTemplate != r.targetObjectTemplate) {
    b.objectTemplate = r.targetObjectTemplate;
    objectTemplate_ = b.objectTemplate.empty() ? nullptr : eng::Resources::Load<eng::ObjectTemplate>(b.objectTemplate);
  }
}

// Fires several volleys within one step while walking the radius or the bullet speed from its
// present value to the changed one. A count below 1 fires nothing, and a count above the limit is
// cut to it, with one log entry per process.
void EmitterObject_CS::FireMultiple(const EmitterEventResultTemplate& r) {
  std::int32_t n = r.extraValue.GetIntValue();
  if (n < 1) return;
  if (n > BarrageLimits::kMaxVolleysPerStep) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      eng::Log::Error("EmitterObject_CS: multiple volleys above {0}; clamped to it", BarrageLimits::kMaxVolleysPerStep);
    }
    n = BarrageLimits::kMaxVolleysPerStep;
  }
  // Events run before OnUpdate's own refresh, so the emit values are brought up to date here; the
  // walk also takes its starting radius from them.
  RefreshEmitProperties();
  if (shouldRelativeBindKeep) CaptureParentDirection();
  // Requiring two volleys keeps the n - 1 divisor below from becoming zero.
  const bool explicitSteps = n >= 2 && r.calculateMode == CalculateMode::Explicit;
  auto walk = [&](float start, auto&& setBeforeVolley) {
    const float end = StgMath::ApplyChangeFloat(r.actionType, start, r.floatValue.GetValue());
    // The explicit mode includes the start value, the other leaves it out. From 2 to 8 in three
    // volleys, explicit steps by 3 and fires at 2, 5 and 8; otherwise the step is 2 and the
    // volleys use 4, 6 and 8.
    const float step =
        explicitSteps ? (end - start) / static_cast<float>(n - 1) : (end - start) / static_cast<float>(n);
    float value = start;
    // A volley may end the emitter, so its state is checked before each one.
    for (std::int32_t i = 0; i < n && IsSpawned(); ++i) {
      if (!explicitSteps || i > 0) value += step;
      setBeforeVolley(value);
      Fire();
    }
    return value;
  };
  // A property type other than these two fires no volley at all, since only the walk calls Fire.
  switch (r.multiShootPropertyChangeType) {
    case MultiShootPropertyChangeType::Radius: {
      const float last = walk(curEmitRadius, [this](float v) { curEmitRadius = v; });
      // The walk only changed the cached radius. Writing the last value to the record keeps the
      // next refresh from putting the old radius back; the record is tested first because a volley
      // may have ended the emitter.
      if (runtimeData) runtimeData->emitRadius = RTFloatNumber(last);
      break;
    }
    case MultiShootPropertyChangeType::BulletSpeed:
      // Bullet speed has no cached copy in the emitter, so each step is written to the bullet
      // record itself, and the last value stays there afterwards.
      walk(bulletData->moveSpeed.GetValue(), [this](float v) { bulletData->moveSpeed = RTFloatNumber(v); });
      break;
    default: break;
  }
}

// A custom sound without a name, or a definition with no known sound, stays silent.
void EmitterObject_CS::PlayEventSound(const EmitterEventResultTemplate& r) {
  if (r.soundNameDefine == SoundNameDefine::Custom) {
    if (r.customSoundName) SoundEffects::QueueSE(*r.customSoundName);
    return;
  }
  if (const char* name = SoundEffects::GetEmitterSoundName(r.soundNameDefine)) SoundEffects::QueueSE(name);
}

// Routes a result to the number or action it names. Follow::None is used where the next refresh
// picks the value up, or where the emitter keeps no cached copy, as for bullet numbers. Speed,
// acceleration and their directions must be followed, because the motion values are otherwise read
// only at set-up and at a cycle restart.
void EmitterObject_CS::ApplyEventResult(const EmitterEventResultTemplate& r, std::int32_t group) {
  if (!runtimeData || !bulletData) return;
  EmitterRuntimeData& d = *runtimeData;
  BulletRuntimeData& b = *bulletData;
  using T = EmitterResultType;
  // The emit position is followed only if the result asks for it; without that, shots keep the old
  // centre until the next refresh.
  const auto posFollow = [&](Follow f) { return r.updateEmitProperty ? f : Follow::None; };
  switch (r.type) {
    case T::EmitX: ChangePos(d.emitPosX, r, group, posFollow(Follow::PosX)); break;
    case T::EmitY: ChangePos(d.emitPosY, r, group, posFollow(Follow::PosY)); break;
    case T::Radius: ChangeFloat(d.emitRadius, r, group, Follow::None); break;
    case T::RadiusDir: ChangeDir(d.emitRadiusDir, r, group, true, Follow::None); break;
    case T::Count: ChangeIntByFloat(d.emitDirCount, r, group, Follow::None); break;
    // Followed at once because OnUpdate tests the interval right after the events, before any
    // refresh.
    case T::Interval: ChangeIntByFloat(d.emitInterval, r, group, Follow::Interval); break;
    case T::Angle: ChangeDir(d.emitDegree, r, group, true, Follow::None); break;
    case T::Range: ChangeFloat(d.emitRange, r, group, Follow::None); break;
    case T::Speed: ChangeFloat(d.moveSpeed, r, group, Follow::MoveSpeed); break;
    case T::SpeedDir: ChangeDir(d.speedDir, r, group, false, Follow::SpeedDir); break;
    case T::Acceleration: ChangeFloat(d.acceleration, r, group, Follow::Acceleration); break;
    case T::AccelerationDir: ChangeDir(d.accDir, r, group, false, Follow::AccDir); break;
    case T::BulletSpeed: ChangeFloat(b.moveSpeed, r, group, Follow::None); break;
    case T::BulletAcceleration: ChangeFloat(b.acceleration, r, group, Follow::None); break;
    case T::BulletAccelerationDir: ChangeDir(b.accDir, r, group, false, Follow::None); break;
    case T::BulletForwardDir: ChangeDir(b.forwardDir, r, group, false, Follow::None); break;
    case T::BulletStyle: ChangeBulletStyle(r); break;
    case T::BulletLife: ChangeIntByFloat(b.lifeTime, r, group, Follow::None); break;
    case T::BulletWidthScale: ChangeFloat(b.sizeScaleW, r, group, Follow::None); break;
    case T::BulletHeightScale: ChangeFloat(b.sizeScaleH, r, group, Follow::None); break;
    case T::BulletR: ChangeIntByFloat(b.colorR, r, group, Follow::None); break;
    case T::BulletG: ChangeIntByFloat(b.colorG, r, group, Follow::None); break;
    case T::BulletB: ChangeIntByFloat(b.colorB, r, group, Follow::None); break;
    case T::BulletAlpha: ChangeFloat(b.colorAlpha, r, group, Follow::None); break;
    case T::BulletHorizontalScale: ChangeFloat(b.horizontalScale, r, group, Follow::None); break;
    case T::BulletVerticalScale: ChangeFloat(b.verticalScale, r, group, Follow::None); break;
    case T::ExtraShoot:
      // With the switch on, the volley leaves immediately, before the later events are looked at,
      // and needs the same preparation OnUpdate gives a regular one. With it off, the volley is
      // only counted, and OnUpdate fires it after the motion and after any regular volley of that
      // step.
      if (SwitchOn(r)) {
        RefreshEmitProperties();
        if (shouldRelativeBindKeep) CaptureParentDirection();
        Fire();
      } else {
        ++pendingExtraVolleys;
      }
      break;
    // Only a flag: the remaining events of this step still run, then OnUpdate sees it and ends the
    // emitter before its regular volley.
    case T::DestroySelf: stopped = true; break;
    case T::ClearGroupChanges: ClearGroupTweens(group); break;
    case T::SelfX: ChangeWorld(true, r, group); break;
    case T::SelfY: ChangeWorld(false, r, group); break;
    case T::AngleAndRadiusDir: ChangeDirPair(r, group); break;
    case T::EmitForwardDir: ChangeDir(d.emitForwardDir, r, group, true, Follow::None); break;
    case T::SetVariable: variables.Apply(r.variableID, r.actionType, r.floatValue.GetIntValue()); break;
    case T::MultiShoot: FireMultiple(r); break;
    case T::BulletWidthAndHeightScale: ChangeBulletSizePair(r, group); break;
    case T::BulletMaxSpeed: ChangeFloat(b.maxMoveSpeed, r, group, Follow::None); break;
    // The switches write to the bullet record directly and at once; change mode and duration play
    // no part.
    case T::BulletSpawnEffect: b.useSpawnEffect = SwitchOn(r); break;
    case T::BulletDestroyEffect: b.useDestroyEffect = SwitchOn(r); break;
    case T::BulletAdditive: b.useAddtiveEffect = SwitchOn(r); break;
    case T::BulletTrail: b.useTrailEfffect = SwitchOn(r); break;
    case T::BulletDestroyOnOutside: b.destroyOnOutside = SwitchOn(r); break;
    case T::BulletIgnoreHit: b.ignoreHit = SwitchOn(r); break;
    case T::BulletIgnoreErase: b.ignoreErase = SwitchOn(r); break;
    case T::PlaySound: PlayEventSound(r); break;
    case T::ScreenShake: ScreenShake::ShakeRamped(r.floatValue.GetIntValue(), r.extraValue.GetIntValue()); break;
    default: break;
  }
}

}  // namespace qv
