#pragma once
// Damage handed to an enemy in one step: what ordinary shots did, what spell
// damage (bombs) did, and how many hits counted.

#include <cstdint>

namespace qv {

class DamageInfo {
 public:
  DamageInfo() = default;
  DamageInfo(float normal, float spell, std::int32_t count)
      : normalDamage(normal), spellDamage(spell), damageCount(count) {}

  float normalDamage = 0.0f;
  float spellDamage = 0.0f;
  std::int32_t damageCount = 0;
};

}  // namespace qv
