#pragma once
// What each character decides about its shooting: speeds, cadences, option
// angles and spreads, as tables the planes read.

#include <cstdint>
#include <vector>

#include "stg/game_types.h"

namespace qv {

struct CharacterShotTable {
  float focusedSpeed;
  float normalSpeed;
  // The main shot fires on frame counts that are multiples of this.
  std::int32_t mainShotEvery;
  // The options fire on frame counts that are multiples of this (1: every step).
  std::int32_t optionShotEvery;
};

class CharacterShooting {
 public:
  static const CharacterShotTable& Table(PlayerCharacter character);

  // Option i's (from 0) shot angle with `count` options, or, for Velda,
  // her unfocused options' straight shot.
  static float OptionAngle(PlayerCharacter character, std::int32_t count, std::int32_t i, bool focused);
  // The angles one option fires in one volley around c.
  static std::vector<float> OptionVolley(PlayerCharacter character, float c, bool focused);
  // Velda's focused needle shooters (0 to 2) for a power level, in firing
  // order; each fires a pair at its direction -3 and +3.
  static std::vector<std::int32_t> VeldaNeedleShooters(std::int32_t powerLevel);
  // n shots over width w around c: the first at c - w/2, then w/(n-1) apart.
  static std::vector<float> Fan(float c, std::int32_t n, float width);
  // Option sprites' sorting orders after a rebuild with `count` options.
  static std::vector<std::int32_t> OptionSortingOrders(PlayerCharacter character, std::int32_t count);
};

}  // namespace qv
