#pragma once
// Pieces of the per-step event walk shared by emitters, bullets and
// data-driven enemies.

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "barrage/barrage_template.h"
#include "barrage/object_variables.h"
#include "engine/math_types.h"
#include "engine/transform.h"
#include "stg/game_context_plane.h"
#include "stg/stg_math.h"

namespace qv {

class ValueChanger;

namespace EventWalk {

// One step of each running change in list order (the count read first); the
// finished ones are recycled and the list compacted keeping order.
void StepChanges(std::vector<ValueChanger*>& changes);
// Recycles, where they stand, the changes tagged with the group.
void ClearGroupChanges(std::vector<ValueChanger*>& changes, std::int32_t group);

// A bullet-record value result on a plain value: at once for a one-step
// linear change, else through a changer tagged with the group. `after` runs
// after every write.
void ChangeFloat(std::vector<ValueChanger*>& changes, float& value, float target, const BulletEventResultTemplate& r,
                 std::int32_t group, std::function<void()> after = nullptr);
void ChangeInt(std::vector<ValueChanger*>& changes, std::int32_t& value, std::int32_t target,
               const BulletEventResultTemplate& r, std::int32_t group, std::function<void()> after = nullptr);
// The same on an angle, turning by the result's wrapDir.
void ChangeAngle(std::vector<ValueChanger*>& changes, float& value, float target, const BulletEventResultTemplate& r,
                 std::int32_t group);
// The same on the world x or y of a transform, from the result's position value.
void ChangeAxis(std::vector<ValueChanger*>& changes, eng::Transform* transform, bool x,
                const BulletEventResultTemplate& r, std::int32_t group);

// What a bullet condition reads of the object that runs it.
struct BulletSubject {
  eng::Vec3 position;
  std::int32_t emitterFrame = 0;
  float moveSpeed = 0.0f;
  const ObjectVariables* variables = nullptr;
};
// Inline: every bullet with events tests its conditions every step.
inline bool CheckBulletCondition(const BulletEventConditionTemplate& c, std::int32_t frame, std::int32_t groupOffset,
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

}  // namespace EventWalk
}  // namespace qv
