// The data-driven bullet's event groups: what its results do to it.

#include "barrage/bullet_object_cs.h"

namespace qv {

void BulletObject_CS::UpdateEvents(std::int32_t frame) {
  WalkEventGroups(frame, *GetTransform(),
                  [this](const BulletEventResultTemplate& r, std::int32_t group) { ApplyEventResult(r, group); });
}

void BulletObject_CS::ApplyEventResult(const BulletEventResultTemplate& r, std::int32_t group) {
  // True means the result was already handled, so the switch sees only the types left over.
  if (ApplyCommonResult(*this, r, group, DirectionChange::Wrapped)) return;
  switch (r.type) {
    case BulletResultType::Style:
      ChangeStyle(r.targetBulletStyle, r.targetBulletColorStyle, r.randomStyles, r.randomColors);
      break;
    // The number acts as a switch: 1 turns the additive effect on, 0 or exactly 0.5 turns it off.
    case BulletResultType::Additive: SetAdditiveEffect(r.floatValue.m_Value > 0.5f, true); break;
    case BulletResultType::DestroySelf:
      // Destruction is only requested here, so the object stays alive while the group walk that
      // called this is running.
      destroyRequested = true;
      endEffectScale = r.floatValue.GetValue();
      break;
    default: break;
  }
}

}  // namespace qv
