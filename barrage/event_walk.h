#pragma once
// Pieces of the per-step event walk shared by emitters, bullets and
// data-driven enemies.

#include <cstdint>
#include <vector>

#include "barrage/barrage_template.h"
#include "barrage/object_variables.h"
#include "engine/math_types.h"

namespace qv {

class ValueChanger;

namespace EventWalk {

// One step of each running change in list order (the count read first); the
// finished ones are recycled and the list compacted keeping order.
void StepChanges(std::vector<ValueChanger*>& changes);
// Recycles, where they stand, the changes tagged with the group.
void ClearGroupChanges(std::vector<ValueChanger*>& changes, std::int32_t group);

// What a bullet condition reads of the object that runs it.
struct BulletSubject {
  eng::Vec3 position;
  std::int32_t emitterFrame = 0;
  float moveSpeed = 0.0f;
  const ObjectVariables* variables = nullptr;
};
bool CheckBulletCondition(const BulletEventConditionTemplate& c, std::int32_t frame, std::int32_t groupOffset,
                          const BulletSubject& subject);

}  // namespace EventWalk
}  // namespace qv
