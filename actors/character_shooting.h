#pragma once
// What each character decides about its shooting: speeds, cadences, option
// angles and spreads, as tables the planes read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "stg/game_types.h"

namespace qv {

// A short list held in place, so a volley allocates nothing.
template <typename T, std::size_t N>
struct FixedList {
  std::array<T, N> items{};
  std::size_t count = 0;
  void push_back(T v) {
    if (count < N) items[count++] = v;
  }
  const T* begin() const { return items.data(); }
  const T* end() const { return items.data() + count; }
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  T operator[](std::size_t i) const { return items[i]; }
  T front() const { return items[0]; }
  T back() const { return items[count - 1]; }
};

// The widest volley of one option: Wenla's unfocused fan.
constexpr std::size_t kMaxVolleyShots = 15;
using VolleyAngles = FixedList<float, kMaxVolleyShots>;
using NeedleShooters = FixedList<std::int32_t, 4>;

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
  static VolleyAngles OptionVolley(PlayerCharacter character, float c, bool focused);
  // Velda's focused needle shooters (0 to 2) for a power level, in firing
  // order; each fires a pair at its direction -3 and +3.
  static NeedleShooters VeldaNeedleShooters(std::int32_t powerLevel);
  // n shots over width w around c: the first at c - w/2, then w/(n-1) apart
  // (at most kMaxVolleyShots of them).
  static VolleyAngles Fan(float c, std::int32_t n, float width);
  // Option sprites' sorting orders after a rebuild with `count` options.
  static std::vector<std::int32_t> OptionSortingOrders(PlayerCharacter character, std::int32_t count);
};

}  // namespace qv
