#pragma once
// Kinds of pickup items and colours of the star gauge, as the barrage data
// and the replay files store them. Never renumber.

#include <cstdint>

namespace qv {

enum class DropItemType : std::int32_t {
  ScorePoint = 0,
  PowerPoint = 1,
  Spell = 2,
  Life = 3,
  StarShard = 10,
  ScorePoint_Green = 11,
  BulletScore = 50,
};

enum class StarShardColor : std::int32_t { Red = 0, Green = 1, Blue = 2 };

// The star-gauge buff running on the plane.
enum class StarBuffType : std::int32_t { None = 0, Red = 1, Green = 2, Blue = 3 };

}  // namespace qv
