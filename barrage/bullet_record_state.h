#pragma once
// What a data-driven bullet and a data-driven enemy share: both play one
// bullet record handed over by the emitter that fired them. The live values
// are read from the record once, at set-up; the record's event groups change
// them each step; the motion moves by them. The bullet and the enemy differ in
// a few results (style, blend, vanish size), in how they change directions
// (bullets turn the short or the authored way round, enemies change a plain
// number) and in how they move once their owner is gone.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "barrage/barrage_template.h"
#include "barrage/event_walk.h"
#include "barrage/object_variables.h"
#include "engine/math_types.h"
#include "engine/transform.h"
#include "stg/rt_number.h"
#include "stg/stg_math.h"

namespace qv {

class BaseObject;
class ValueChanger;

class BulletRecordState {
 public:
  // What a step of a flying bullet reads comes first, on as few cache lines
  // as it takes.
  std::shared_ptr<BulletRuntimeData> data;
  std::int32_t lifeTime = 0;
  float speedDirection = 0.0f;
  float moveSpeed = 0.0f;
  float maxMoveSpeed = -1.0f;
  float acceleration = 0.0f;
  float accDir = 0.0f;
  float horizontalScale = 1.0f, verticalScale = 1.0f;
  float forwardDir = 0.0f;
  float moveDirection = 0.0f;
  float facingAngle = 0.0f;
  std::int32_t emitterFrame = 0;
  bool followOwner = false;
  bool forwardDirSameToMoveDir = false;
  bool forwardDirAlwaysUseSetting = false;
  bool destroyRequested = false;
  bool useTrailEfffect = false, useForceField = false, destroyOnHit = false;
  bool destroyOnOutside = false, ignoreHit = false, ignoreErase = false;
  std::int32_t destroyOnOutsideProtectTime = 0;
  float screenSizeOffsetW = 0.0f, screenSizeOffsetH = 0.0f;
  float colorAlpha = 1.0f;
  std::vector<ValueChanger*> tweens;
  std::vector<std::int32_t> groupFrameOffsets;

  std::int32_t emitterIndex = -1;
  eng::Vec3 ownerOffset{0.0f};
  float ownerFacing = 0.0f;
  float ownerFacingAtSpawn = 0.0f;
  SortingLayerType sortingLayerType = SortingLayerType::Auto;
  BulletStyle style = BulletStyle::Blank;
  ColorStyle colorStyle = ColorStyle::Red;
  std::int32_t colorR = 255, colorG = 255, colorB = 255;
  float sizeScaleW = 1.0f, sizeScaleH = 1.0f;
  bool useSpawnEffect = false, spawnEffectUseAddtive = false, useDestroyEffect = false, useAddtiveEffect = false;
  bool dropScoreOnErase = true;
  ObjectVariables variables;

  // One step's velocity from a speed, its direction, the speed limit and an
  // acceleration (pull: its unit vector times its size), heading being the
  // unit vector of direction; AccelerateAndLimit runs it on the record's
  // values, and a flight on its own.
  static eng::Vec2 Accelerate(float& speed, float& direction, float maxSpeed, bool accelerates, eng::Vec2 pull,
                              eng::Vec2 heading);

  // Recycles, where they stand, the running changes of one group / of all.
  void ClearGroupTweens(std::int32_t group) { EventWalk::ClearGroupChanges(tweens, group); }
  void StopTweens();

 protected:
  // How a direction result changes speedDirection and accDir.
  enum class DirectionChange { Wrapped, Plain };

  // Evaluates the record's numbers, in the record's order (it fixes the order
  // of random draws); directions are aimed from self.
  void ReadRecord(const BulletRuntimeData& d, const RTSubject& self);
  // The move direction and facing at set-up; returns the facing.
  float SetUpHeading();
  float RecordMoveDirection() const { return speedDirection + (moveSpeed < 0.0f ? 180.0f : 0.0f); }
  // The record's colour, each channel clamped.
  eng::Color RecordColor() const;
  // Drops what one use of the record leaves behind.
  void ReleaseRecord();

  // One step's velocity from the speed, the acceleration and the speed limit;
  // heading is the unit vector of speedDirection. Speed and direction take
  // the accelerated values: a backward speed stays backward while the
  // acceleration does not turn the object round.
  eng::Vec2 AccelerateAndLimit(eng::Vec2 heading);
  // A following step: the owner offset turned by the owner's turn since the
  // last capture, and the move direction, facing and velocity by its turn
  // since spawn. ownerNow is the owner's facing now.
  struct FollowStep {
    eng::Vec3 offset;
    float moveDir;
    float facing;
    eng::Vec2 velocity;
  };
  FollowStep TurnWithOwner(float ownerNow, eng::Vec2 velocity, float speed) const;
  // The facing after a move: the authored one, the move direction, or otherwise.
  float FacingAfterMove(float otherwise) const {
    if (forwardDirAlwaysUseSetting) return forwardDir;
    return forwardDirSameToMoveDir ? moveDirection : otherwise;
  }
  // A step on its own: the per-axis factors scale it and the move direction follows.
  eng::Vec2 FreeStep(eng::Vec2 velocity);
  // The per-axis factors alone.
  eng::Vec2 AxisScaled(eng::Vec2 v) const {
    return ScalesAxes() ? eng::Vec2(v.x * horizontalScale, v.y * verticalScale) : v;
  }
  bool ScalesAxes() const { return horizontalScale != 1.0f || verticalScale != 1.0f; }
  void CaptureOwner(const BaseObject* owner, const eng::Vec3& position, bool atSpawn);

  // The record's event groups for frame f (walked by index over the length
  // seen at the start: the emitter may reload the record in place); then one
  // step of every running change. apply(result, group) applies a result at
  // once, so later conditions see what earlier results changed.
  template <class Apply>
  void WalkEventGroups(std::int32_t frame, const eng::Transform& self, Apply&& apply);

  // The results a bullet and an enemy apply alike; returns false for the
  // ones it leaves to the caller (style, blend, destroy self).
  template <class Obj>
  static bool ApplyCommonResult(Obj& o, const BulletEventResultTemplate& r, std::int32_t group,
                                DirectionChange directions);

  std::shared_ptr<const EmitterTemplate> bindSource_;
};

// Inline: every live bullet takes these each step.
inline eng::Vec2 BulletRecordState::Accelerate(float& speed, float& direction, float maxSpeed, bool accelerates,
                                               eng::Vec2 pull, eng::Vec2 heading) {
  eng::Vec2 v = heading * speed;
  if (accelerates) {
    const eng::Vec2 w = v + pull;
    const float len = std::sqrt(w.x * w.x + w.y * w.y);
    const float before = heading.x * v.x + heading.y * v.y;
    const float after = heading.x * w.x + heading.y * w.y;
    if (speed >= 0.0f || !(before * after > 0.0f)) {
      speed = len;
      direction = StgMath::DirectionToAngle(w);
    } else {
      // Moving backward and still moving backward.
      speed = -len;
      direction = StgMath::DirectionToAngle(w) + 180.0f;
    }
    v = w;
  }
  if (maxSpeed >= 0.0f) {
    bool clamped = false;
    if (speed > 0.0f && speed > maxSpeed) {
      speed = maxSpeed;
      clamped = true;
    } else if (speed <= 0.0f && speed < -maxSpeed) {
      speed = -maxSpeed;
      clamped = true;
    }
    if (clamped) {
      const float len = std::sqrt(v.x * v.x + v.y * v.y);
      v = len <= 0.00001f ? eng::Vec2(0.0f, 0.0f) : v / len * maxSpeed;
    }
  }
  return v;
}

inline eng::Vec2 BulletRecordState::AccelerateAndLimit(eng::Vec2 heading) {
  const bool accelerates = acceleration != 0.0f;
  const eng::Vec2 pull = accelerates ? StgMath::AngleToDirection(accDir) * acceleration : eng::Vec2(0.0f, 0.0f);
  return Accelerate(moveSpeed, speedDirection, maxMoveSpeed, accelerates, pull, heading);
}

inline eng::Vec2 BulletRecordState::FreeStep(eng::Vec2 v) {
  if (ScalesAxes()) {
    v = AxisScaled(v);
    moveDirection = StgMath::DirectionToAngle(v);
  } else {
    moveDirection = RecordMoveDirection();
  }
  return v;
}

template <class Apply>
void BulletRecordState::WalkEventGroups(std::int32_t frame, const eng::Transform& self, Apply&& apply) {
  // A bullet without groups never reads its record here (its pointer is on
  // a line a steady step otherwise leaves alone).
  if (!groupFrameOffsets.empty() && data) {
    const std::size_t n = std::min(data->eventGroups.size(), groupFrameOffsets.size());
    for (std::size_t i = 0; i < n && data && i < data->eventGroups.size(); ++i) {
      const BulletEventGroupTemplate& g = data->eventGroups[i];
      groupFrameOffsets[i] =
          AdvanceGroupFrameOffset(groupFrameOffsets[i], frame, g.loopInterval, g.loopIntervalIncreasement);
      if (!g.enable) continue;
      for (std::size_t k = 0; k < g.events.size(); ++k) {
        const BulletEventTemplate& e = g.events[k];
        if (!e.enable) continue;
        const std::int32_t offset = groupFrameOffsets[i];
        const bool holds = EvaluateConditions(
            e.conditions, [](const BulletEventConditionTemplate& c) { return c.type == BulletConditionType::Null; },
            [&](const BulletEventConditionTemplate& c) {
              return EventWalk::CheckBulletCondition(c, frame, offset,
                                                     {self.GetPosition(), emitterFrame, moveSpeed, &variables});
            });
        if (holds) apply(e.result, static_cast<std::int32_t>(i));
      }
    }
  }
  if (!tweens.empty()) EventWalk::StepChanges(tweens);
}

template <class Obj>
bool BulletRecordState::ApplyCommonResult(Obj& o, const BulletEventResultTemplate& r, std::int32_t group,
                                          DirectionChange directions) {
  using T = BulletResultType;
  auto& changes = o.tweens;
  const EventActionType a = r.actionType;
  const bool on = r.floatValue.m_Value > 0.5f;
  const auto f = [&](float current) { return StgMath::ApplyChangeFloat(a, current, r.floatValue.GetValue()); };
  const auto i = [&](std::int32_t current) { return StgMath::ApplyChangeInt(a, current, r.floatValue.GetIntValue()); };
  const auto dir = [&](float current) {
    const eng::Vec3 p = o.GetTransform()->GetPosition();
    return StgMath::ApplyChangeFloat(a, current, r.dirValue.GetValue(RTSubject::At({p.x, p.y})));
  };
  const auto turn = [&](float& value, float target) {
    if (directions == DirectionChange::Wrapped)
      EventWalk::ChangeAngle(changes, value, target, r, group);
    else
      EventWalk::ChangeFloat(changes, value, target, r, group);
  };
  const auto colour = [&o] { o.ApplyColor(); };
  const auto width = [&o] { o.SetScaleX(o.sizeScaleW); };
  const auto height = [&o] { o.SetScaleY(o.sizeScaleH); };
  switch (r.type) {
    case T::Speed: EventWalk::ChangeFloat(changes, o.moveSpeed, f(o.moveSpeed), r, group); break;
    case T::SpeedDir: turn(o.speedDirection, dir(o.speedDirection)); break;
    case T::Acceleration: EventWalk::ChangeFloat(changes, o.acceleration, f(o.acceleration), r, group); break;
    case T::AccelerationDir: turn(o.accDir, dir(o.accDir)); break;
    case T::ForwardDir: EventWalk::ChangeFloat(changes, o.forwardDir, dir(o.forwardDir), r, group); break;
    case T::R: EventWalk::ChangeInt(changes, o.colorR, i(o.colorR), r, group, colour); break;
    case T::G: EventWalk::ChangeInt(changes, o.colorG, i(o.colorG), r, group, colour); break;
    case T::B: EventWalk::ChangeInt(changes, o.colorB, i(o.colorB), r, group, colour); break;
    case T::Alpha: EventWalk::ChangeFloat(changes, o.colorAlpha, f(o.colorAlpha), r, group, colour); break;
    case T::Life: EventWalk::ChangeInt(changes, o.lifeTime, i(o.lifeTime), r, group); break;
    case T::WidthScale: EventWalk::ChangeFloat(changes, o.sizeScaleW, f(o.sizeScaleW), r, group, width); break;
    case T::HeightScale: EventWalk::ChangeFloat(changes, o.sizeScaleH, f(o.sizeScaleH), r, group, height); break;
    case T::HorizontalScale: EventWalk::ChangeFloat(changes, o.horizontalScale, f(o.horizontalScale), r, group); break;
    case T::VerticalScale: EventWalk::ChangeFloat(changes, o.verticalScale, f(o.verticalScale), r, group); break;
    case T::SpawnEffect: o.useSpawnEffect = on; break;
    case T::DestroyEffect: o.useDestroyEffect = on; break;
    case T::Trail: o.useTrailEfffect = on; break;
    case T::DestroyOnOutside: o.destroyOnOutside = on; break;
    case T::IgnoreHit: o.ignoreHit = on; break;
    case T::IgnoreErase: o.ignoreErase = on; break;
    case T::EraseDropsPoint: o.dropScoreOnErase = on; break;
    case T::X: EventWalk::ChangeAxis(changes, o.GetTransform(), true, r, group); break;
    case T::Y: EventWalk::ChangeAxis(changes, o.GetTransform(), false, r, group); break;
    case T::WidthAndHeightScale: {
      const float v = r.floatValue.GetValue();
      const float w = StgMath::ApplyChangeFloat(a, o.sizeScaleW, v);
      const float h = StgMath::ApplyChangeFloat(a, o.sizeScaleH, v);
      if (r.changeMode == ChangeMode::Linear && r.changeTime == 1) {
        o.sizeScaleW = w;
        o.sizeScaleH = h;
        o.SetScale(w, h);
      } else {
        EventWalk::ChangeFloat(changes, o.sizeScaleW, w, r, group, width);
        EventWalk::ChangeFloat(changes, o.sizeScaleH, h, r, group, height);
      }
      break;
    }
    case T::MaxSpeed: EventWalk::ChangeFloat(changes, o.maxMoveSpeed, f(o.maxMoveSpeed), r, group); break;
    case T::ClearGroupChanges: o.ClearGroupTweens(group); break;
    case T::ReleaseMoveBind:
      if (o.followOwner) {
        o.followOwner = false;
        if (on) o.speedDirection = o.facingAngle;
      }
      break;
    case T::SetVariable: o.variables.Apply(r.variableID, a, r.floatValue.GetIntValue()); break;
    case T::Style:
    case T::Additive:
    case T::DestroySelf: return false;
    default: break;
  }
  return true;
}

}  // namespace qv
