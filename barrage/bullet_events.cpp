// The data-driven bullet's event groups: conditions, results and the changes
// they start.

#include <cmath>

#include "barrage/bullet_object_cs.h"
#include "barrage/event_walk.h"
#include "engine/transform.h"
#include "stg/game_context.h"
#include "stg/stg_math.h"
#include "stg/value_changer.h"

namespace qv {

namespace {

bool Immediate(const BulletEventResultTemplate& r) { return r.changeMode == ChangeMode::Linear && r.changeTime == 1; }
bool SwitchOn(const BulletEventResultTemplate& r) { return r.floatValue.m_Value > 0.5f; }

}  // namespace

void BulletObject_CS::UpdateEvents(std::int32_t frame) {
  if (data) {
    // The record is shared with the emitter, which may reload it in place;
    // walk by index over the length seen at the start.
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
            [&](const BulletEventConditionTemplate& c) { return EvaluateCondition(c, frame, offset); });
        if (holds) ApplyEventResult(e.result, static_cast<std::int32_t>(i));
      }
    }
  }
  EventWalk::StepChanges(tweens);
}

bool BulletObject_CS::EvaluateCondition(const BulletEventConditionTemplate& c, std::int32_t frame,
                                        std::int32_t groupOffset) const {
  return EventWalk::CheckBulletCondition(c, frame, groupOffset,
                                         {GetTransform()->GetPosition(), emitterFrame, moveSpeed, &variables});
}

void BulletObject_CS::ClearGroupTweens(std::int32_t group) { EventWalk::ClearGroupChanges(tweens, group); }

void BulletObject_CS::ChangeFloat(float& value, float target, const BulletEventResultTemplate& r, std::int32_t group,
                       void (BulletObject_CS::*after)()) {
  EventWalk::ChangeFloat(tweens, value, target, r, group, after ? std::function<void()>([this, after] { (this->*after)(); }) : nullptr);
}

void BulletObject_CS::ChangeAngle(float& value, float target, const BulletEventResultTemplate& r, std::int32_t group) {
  if (Immediate(r)) {
    value = target;
    return;
  }
  float* p = &value;
  auto* c = AngleValueChanger::Obtain();
  c->Setup([p] { return *p; }, target, r.wrapDir, r.changeMode, r.changeTime, r.calculateMode,
           [p](float v) { *p = v; });
  c->SetTag(group);
  tweens.push_back(c);
}

void BulletObject_CS::ChangeInt(std::int32_t& value, std::int32_t target, const BulletEventResultTemplate& r,
                         std::int32_t group, void (BulletObject_CS::*after)()) {
  EventWalk::ChangeInt(tweens, value, target, r, group, after ? std::function<void()>([this, after] { (this->*after)(); }) : nullptr);
}

void BulletObject_CS::ChangePosition(bool x, const BulletEventResultTemplate& r, std::int32_t group) {
  EventWalk::ChangeAxis(tweens, GetTransform(), x, r, group);
}

void BulletObject_CS::ApplyEventResult(const BulletEventResultTemplate& r, std::int32_t group) {
  using T = BulletResultType;
  const EventActionType a = r.actionType;
  const auto f = [&](float current) { return StgMath::ApplyChangeFloat(a, current, r.floatValue.GetValue()); };
  const auto i = [&](std::int32_t current) { return StgMath::ApplyChangeInt(a, current, r.floatValue.GetIntValue()); };
  const auto dir = [&](float current) {
    const eng::Vec3 p = GetTransform()->GetPosition();
    return StgMath::ApplyChangeFloat(a, current, r.dirValue.GetValue(RTSubject::At({p.x, p.y})));
  };
  switch (r.type) {
    case T::Speed: ChangeFloat(moveSpeed, f(moveSpeed), r, group); break;
    case T::SpeedDir: ChangeAngle(speedDirection, dir(speedDirection), r, group); break;
    case T::Acceleration: ChangeFloat(acceleration, f(acceleration), r, group); break;
    case T::AccelerationDir: ChangeAngle(accDir, dir(accDir), r, group); break;
    case T::ForwardDir: ChangeFloat(forwardDir, dir(forwardDir), r, group); break;
    case T::R: ChangeInt(colorR, i(colorR), r, group, &BulletObject_CS::ApplyColor); break;
    case T::G: ChangeInt(colorG, i(colorG), r, group, &BulletObject_CS::ApplyColor); break;
    case T::B: ChangeInt(colorB, i(colorB), r, group, &BulletObject_CS::ApplyColor); break;
    case T::Alpha: ChangeFloat(colorAlpha, f(colorAlpha), r, group, &BulletObject_CS::ApplyColor); break;
    case T::Life: ChangeInt(lifeTime, i(lifeTime), r, group, nullptr); break;
    case T::Style: ChangeStyle(r.targetBulletStyle, r.targetBulletColorStyle, r.randomStyles, r.randomColors); break;
    case T::WidthScale: ChangeFloat(sizeScaleW, f(sizeScaleW), r, group, &BulletObject_CS::ApplyScaleX); break;
    case T::HeightScale: ChangeFloat(sizeScaleH, f(sizeScaleH), r, group, &BulletObject_CS::ApplyScaleY); break;
    case T::HorizontalScale: ChangeFloat(horizontalScale, f(horizontalScale), r, group); break;
    case T::VerticalScale: ChangeFloat(verticalScale, f(verticalScale), r, group); break;
    case T::SpawnEffect: useSpawnEffect = SwitchOn(r); break;
    case T::DestroyEffect: useDestroyEffect = SwitchOn(r); break;
    case T::Additive: SetAdditiveEffect(SwitchOn(r), true); break;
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
        ChangeFloat(sizeScaleW, w, r, group, &BulletObject_CS::ApplyScaleX);
        ChangeFloat(sizeScaleH, h, r, group, &BulletObject_CS::ApplyScaleY);
      }
      break;
    }
    case T::MaxSpeed: ChangeFloat(maxMoveSpeed, f(maxMoveSpeed), r, group); break;
    case T::ClearGroupChanges: ClearGroupTweens(group); break;
    case T::DestroySelf:
      destroyRequested = true;
      endEffectScale = r.floatValue.GetValue();
      break;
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
