#include "barrage/event_walk.h"

#include <cmath>

#include "stg/game_context.h"
#include "stg/stg_math.h"
#include "stg/value_changer.h"

namespace qv::EventWalk {

void StepChanges(std::vector<ValueChanger*>& changes) {
  const std::size_t count = changes.size();
  bool blanked = false;
  for (std::size_t i = 0; i < count && i < changes.size(); ++i) {
    ValueChanger* t = changes[i];
    if (!t) continue;
    t->Step();
    if (t->IsFinished()) {
      t->Recycle();
      changes[i] = nullptr;
      blanked = true;
    }
  }
  if (blanked) StgMath::CompactList(&changes);
}

void ClearGroupChanges(std::vector<ValueChanger*>& changes, std::int32_t group) {
  bool removed = false;
  for (ValueChanger*& t : changes) {
    if (t && t->GetTag() == group) {
      t->Recycle();
      t = nullptr;
      removed = true;
    }
  }
  if (removed) StgMath::CompactList(&changes);
}

bool CheckBulletCondition(const BulletEventConditionTemplate& c, std::int32_t frame, std::int32_t groupOffset,
                          const BulletSubject& s) {
  const CompareType op = c.compareType;
  switch (c.type) {
    case BulletConditionType::CurrentFrame: return StgMath::CompareInt(op, frame, c.compareValue + groupOffset);
    case BulletConditionType::X: return StgMath::CompareFloatInt(op, s.position.x, c.compareValue);
    case BulletConditionType::Y: return StgMath::CompareFloatInt(op, s.position.y, c.compareValue);
    case BulletConditionType::EmitterFrame: return StgMath::CompareInt(op, s.emitterFrame, c.compareValue);
    case BulletConditionType::Variable: return s.variables && s.variables->Compare(c.variableID, op, c.compareValue);
    case BulletConditionType::DistanceToPlayer: {
      const float dx = s.position.x - GameContext::playerPosition.x;
      const float dy = s.position.y - GameContext::playerPosition.y;
      return StgMath::CompareFloat(op, dx * dx + dy * dy, StgMath::SquaredThreshold(c.compareValue));
    }
    case BulletConditionType::Speed: return StgMath::CompareFloat(op, std::fabs(s.moveSpeed), c.compareValueF);
    default: return false;
  }
}

}  // namespace qv::EventWalk
