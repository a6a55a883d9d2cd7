#pragma once
// Spawns the shared effects whose templates SharedEffectTemplates loads at
// boot. Static functions only, no state. Each call does nothing when its
// template was not loaded or does not carry its effect kind.

#include <cstdint>

namespace qv {

class CommonEffectSpawner {
 public:
  // The colour-inverting circle of a player death.
  static void SpawnColorInverseCircle(float x, float y, float z) {}
  static void ShowBonusScore(std::int32_t value) {}
  static void ShowSpellExtendTip() {}
  static void ShowLifeExtendTip() {}
  static void ShowSpellCardBonusTip() {}
};

}  // namespace qv
