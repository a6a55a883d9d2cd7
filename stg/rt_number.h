#pragma once
// Data numbers: the numeric fields of barrage data, written as short texts so
// an author can give a fixed value, a random range, a direction aimed at the
// player or a coordinate relative to an object. Parsed once by the compiler,
// evaluated whenever a property is (re)computed. Every random draw goes through
// StgRandom so replays reproduce. Plain values, copied on assignment.
//
// Grammar (first match wins, pieces trimmed, "." as decimal point):
//   a+-b  random in [a-b, a+b]        a+b  random in [a, a+b]
//   a-b   random in [a-b, a]          -a-b random in [-a-b, -a]
//   -a    fixed -a                    a    fixed a
// Directions also take "player[+-b|+b|-b]"; positions "self", "player" and
// "src" with the same sign forms, where b is a random range around the live
// value, not an offset.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math_types.h"

namespace qv {

// Where a number is evaluated from: the object's world position and that of
// its parent (the object that fired or carries it). Either may be absent.
struct RTSubject {
  std::optional<eng::Vec2> position;
  std::optional<eng::Vec2> parentPosition;

  static RTSubject None() { return {}; }
  static RTSubject At(eng::Vec2 pos) { return {pos, std::nullopt}; }
  static RTSubject WithParent(eng::Vec2 pos, eng::Vec2 parentPos) { return {pos, parentPos}; }
};

enum class DirMode : std::int32_t { Fixed = 0, Random = 1, Player = 2, Player_Random = 3 };
enum class PosMode : std::int32_t {
  Fixed = 0,
  Random = 1,
  Self = 2,
  Self_Random = 3,
  Player = 4,
  Player_Random = 5,
  Src = 6,
  Src_Random = 7,
};
// Where a random range lies around its base: above, below, or both sides.
enum class RangeMode : std::int32_t { Add = 0, Minus = 1, AddMinus = 2 };

struct RTFloatNumber {
  float m_Value = 0.0f;  // base; lower end for a random number
  float m_Range = 0.0f;
  bool m_IsRandom = false;

  RTFloatNumber() = default;
  explicit RTFloatNumber(float v) : m_Value(v) {}
  // Absent when the text is not a number form.
  static std::optional<RTFloatNumber> Parse(std::string_view text);

  float GetValue() const;
  std::int32_t GetIntValue() const;
  static RTFloatNumber Add(const RTFloatNumber& n, float f);

  bool operator==(const RTFloatNumber&) const = default;
};

struct RTIntNumber {
  std::int32_t m_Value = 0;
  std::int32_t m_Range = 0;  // draws in [m_Value, m_Value + m_Range], both ends included
  bool m_IsRandom = false;

  RTIntNumber() = default;
  explicit RTIntNumber(std::int32_t v) : m_Value(v) {}
  static std::optional<RTIntNumber> Parse(std::string_view text);
  // Base and range truncated toward zero, random flag kept.
  static RTIntNumber FromFloatNumber(const RTFloatNumber& f);

  std::int32_t GetValue() const;
  static RTIntNumber Add(const RTIntNumber& n, std::int32_t add);

  bool operator==(const RTIntNumber&) const = default;
};

struct RTDirNumber {
  float value = 0.0f;   // fixed direction, lower end of a range, or fallback of an aimed number
  float range = 0.0f;   // half-width for AddMinus
  float offset = 0.0f;  // added after evaluation; only event results change it
  DirMode mode = DirMode::Fixed;
  RangeMode rangeMode = RangeMode::Add;

  RTDirNumber() = default;
  explicit RTDirNumber(float v) : value(v) {}
  static std::optional<RTDirNumber> Parse(std::string_view text);

  float GetValue(const RTSubject& subject) const { return Evaluate(subject, true); }
  float Evaluate(const RTSubject& subject, bool applyRandom) const;
  float GetValueAt(float x, float y) const { return EvaluateAt(x, y, true); }
  float EvaluateAt(float x, float y, bool applyRandom) const;
  static float RandomInRange(float base, float range, RangeMode rangeMode);
  // Aimed numbers take the shift into their offset; the rest into the base.
  static RTDirNumber Add(const RTDirNumber& n, float f);
  bool IsRelative() const { return mode == DirMode::Player || mode == DirMode::Player_Random; }

  bool operator==(const RTDirNumber&) const = default;
};

struct RTPosNumber {
  float value = 0.0f;  // fixed coordinate, lower end of a range, or fallback of a relative number
  float range = 0.0f;
  float offset = 0.0f;
  PosMode mode = PosMode::Fixed;
  bool isPosX = false;
  RangeMode rangeMode = RangeMode::Add;

  RTPosNumber() = default;
  explicit RTPosNumber(float v) : value(v) {}
  static std::optional<RTPosNumber> Parse(std::string_view text, bool isPosX);

  bool IsSelfRelative() const { return mode == PosMode::Self || mode == PosMode::Self_Random; }
  // Self, player and parent coordinates. A parent-relative number also takes
  // shifts into its offset: its base is only the fallback for a missing parent,
  // so shifting the base would make the event invisible.
  bool IsRelative() const;
  float GetValue(const RTSubject& subject) const;
  static float RandomInRange(float base, float range, RangeMode rangeMode);
  static RTPosNumber Add(const RTPosNumber& n, float f);

  bool operator==(const RTPosNumber&) const = default;
};

}  // namespace qv
