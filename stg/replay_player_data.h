#pragma once
// The run counters at a stage start, as a replay stores them, so that
// playback from that stage starts from the same state.

#include <cstdint>

#include "engine/math_types.h"
#include "stg/item_types.h"

namespace qv {

struct ReplayPlayerDataArchive {
  // A new archive holds a run's starting lives, bombs and power.
  std::int32_t lifeCount = 2;
  std::int32_t lifeFragmentCount = 0;
  std::int32_t spellcardCount = 3;
  std::int32_t spellcardFragmentCount = 0;
  std::int32_t borderCount = 0;
  std::int32_t power = 100;
  std::int32_t starPoint = 0;
  StarShardColor starPointType = StarShardColor::Red;
  std::int64_t score = 0;
  std::int32_t maxItemScore = 0;
  std::int32_t graze = 0;
  std::int32_t greenPoint = 0;
  float scoreRate = 0.0f;
  std::int32_t continuePlay = 0;
  // Filled by the replay manager, not by the player status.
  eng::Vec3 planePos{0.0f, 0.0f, 0.0f};
};

}  // namespace qv
