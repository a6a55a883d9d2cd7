#pragma once
// Play-field math shared by every gameplay class: degree angles (clockwise on
// screen, 0 pointing right), play-field tests and clamps, event comparisons and
// the Set/Increase/Decrease operations on plain and data numbers.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/compact_slots.h"
#include "engine/math_types.h"
#include "stg/arc_tangent.h"
#include "stg/barrage_enums.h"
#include "stg/rt_number.h"
#include "stg/sine_cosine.h"

namespace eng {
class CameraView;
}

namespace qv {

// The play field: 384 x 448 units centred on the origin, y pointing up.
struct PlayfieldBounds {
  static constexpr float width = 384.0f;
  static constexpr float height = 448.0f;
  static constexpr float halfWidth = 192.0f;
  static constexpr float halfHeight = 224.0f;
};

class StgMath {
 public:
  static constexpr float kDegToRad = 0.017453292f;
  static constexpr float kRadToDegNeg = -57.29578f;

  // --- Angles (degrees, single precision) ---
  static float SinDeg(float a);
  static float CosDeg(float a);
  // (cos a, -sin a): 0 right, 90 down, -90 up. Inline: an accelerating or
  // turning bullet takes it every step.
  static eng::Vec2 AngleToDirection(float a) {
    const SineCosine sc = SinCos(a * kDegToRad);
    return {sc.cos, -sc.sin};
  }
  // Inline: an accelerating bullet takes it every step.
  static float DirectionToAngle(eng::Vec2 v) { return ArcTangent(v.y, v.x) * kRadToDegNeg; }
  // Sprite rotation for a sprite facing along a.
  static eng::Vec3 AngleToEuler(float a);
  static float EulerToAngle(eng::Vec3 euler);
  static eng::Vec2 RotateDirection(eng::Vec2 v, float b);
  // Turn from a to b. One wrap correction only: (-350, 350) gives 340.
  static float DeltaAngle(float a, float b);

  // --- Play field (z is ignored by tests and kept by clamps) ---
  static bool IsInPlayfield(eng::Vec3 p);
  static bool IsInPlayfieldWithMargin(eng::Vec3 p, float marginW, float marginH);
  // Half the size of the field widened by half of each margin on every side.
  static eng::Vec2 WidenedHalfSize(float marginW, float marginH) {
    return {PlayfieldBounds::halfWidth + marginW / 2.0f, PlayfieldBounds::halfHeight + marginH / 2.0f};
  }
  // Box given by its min and max corners; touching the widened edge counts as inside.
  static bool IsBoundsInPlayfield(eng::Vec2 boxMin, eng::Vec2 boxMax, float marginW, float marginH);
  static bool IsBoundsInPlayfield(eng::Vec2 boxMin, eng::Vec2 boxMax);
  static eng::Vec3 ClampToPlayfield(eng::Vec3 p);
  static eng::Vec3 ClampToPlayfieldWithSize(eng::Vec3 p, eng::Vec2 size);

  // --- Event comparisons; an operator code outside CompareType is false ---
  // Inline: event conditions test them for every bullet every step.
  static bool CompareInt(CompareType op, std::int32_t a, std::int32_t b) {
    switch (op) {
      case CompareType::Equal: return a == b;
      case CompareType::Greater: return a > b;
      case CompareType::Less: return a < b;
    }
    return false;
  }
  static bool CompareFloat(CompareType op, float a, float b) {
    switch (op) {
      case CompareType::Equal: return a == b;
      case CompareType::Greater: return a > b;
      case CompareType::Less: return a < b;
    }
    return false;
  }
  static bool CompareFloatInt(CompareType op, float a, std::int32_t b) {
    return CompareFloat(op, a, static_cast<float>(b));
  }
  // compareValue squared for the distance-to-player conditions, as a float.
  // The product is taken in 64 bits: 46341 squared does not fit in 32.
  static float SquaredThreshold(std::int32_t compareValue) {
    const std::int64_t v = compareValue;
    return static_cast<float>(v * v);
  }

  // --- Changes on plain numbers: Decrease subtracts, Increase adds, else value ---
  static float ApplyChangeFloat(EventActionType action, float current, float value);
  // Saturates at the 32-bit limits instead of wrapping.
  static std::int32_t ApplyChangeInt(EventActionType action, std::int32_t current, std::int32_t value);

  // --- Conversions shared by all gameplay code ---
  // Truncates toward zero; NaN gives 0 and values past the 32-bit range
  // saturate, so authored data can never produce undefined conversions.
  static std::int32_t TruncToInt(double v);
  static std::int32_t SaturateToInt(std::int64_t v);
  static std::int32_t AddInt(std::int32_t a, std::int32_t b);
  static std::int32_t SubtractInt(std::int32_t a, std::int32_t b);

  // --- Helpers ---
  // Removes absent entries in place, keeping the order of the rest.
  template <typename List>
  static void CompactList(List* list) {
    if (list) eng::CompactSlots(*list);
  }
  // Truncates toward zero to a multiple of 10: 12345 -> 12340, -15 -> -10.
  static std::int64_t RoundDownToTen(std::int64_t n);
  // Play-field offset between screen point (0, 0) and screen point s, both
  // cast onto the plane z = 0 through the camera; (0, 0) without a camera or
  // when either ray misses the plane.
  static eng::Vec2 ScreenToWorldDelta(eng::Vec2 s, const eng::CameraView* camera, eng::Vec2 screenSize);
  // Reads width and height from a resolution preset's member name such as
  // "_800x600"; false with both 0 when the name does not carry a size.
  static bool TryParseResolutionPreset(std::string_view presetName, std::int32_t& width, std::int32_t& height);

  // --- Changes on data numbers ---
  // Apply forms return the number that replaces the current one; Eval forms
  // return the plain end value a gradual change moves toward. Each random
  // evaluation draws from StgRandom, so the number and order of evaluations
  // below must not change.
  static RTFloatNumber ApplyChangeRTFloat(EventActionType action, const RTFloatNumber& current,
                                          const RTFloatNumber& value, bool fixOnSet);
  static std::pair<RTFloatNumber, RTFloatNumber> ApplyChangeRTFloatRange(EventActionType action,
                                                                         const RTFloatNumber& first,
                                                                         const RTFloatNumber& second,
                                                                         const RTFloatNumber& value, bool fixOnSet);
  static RTIntNumber ApplyChangeRTInt(EventActionType action, const RTIntNumber& current, const RTIntNumber& value,
                                      bool fixOnSet);
  static RTIntNumber ApplyChangeRTIntByFloat(EventActionType action, const RTIntNumber& current,
                                             const RTFloatNumber& value, bool fixOnSet);
  static RTDirNumber ApplyChangeRTDir(EventActionType action, const RTDirNumber& current, const RTDirNumber& value,
                                      const RTSubject& subject, bool fixOnSet);
  static RTDirNumber ApplyChangeRTDirAt(EventActionType action, const RTDirNumber& current, const RTDirNumber& value,
                                        eng::Vec2 point, bool fixOnSet);
  static std::pair<RTDirNumber, RTDirNumber> ApplyChangeRTDirRange(EventActionType action, const RTDirNumber& first,
                                                                   const RTDirNumber& second, const RTDirNumber& value,
                                                                   eng::Vec2 point, bool fixOnSet);
  static RTPosNumber ApplyChangeRTPos(EventActionType action, const RTPosNumber& current, const RTPosNumber& value,
                                      const RTSubject& subject, bool fixOnSet);

  static float EvalChangeFloat(EventActionType action, const RTFloatNumber& current, const RTFloatNumber& value);
  static std::pair<float, float> EvalChangeFloatRange(EventActionType action, const RTFloatNumber& first,
                                                      const RTFloatNumber& second, const RTFloatNumber& value);
  static std::int32_t EvalChangeInt(EventActionType action, const RTIntNumber& current, const RTIntNumber& value);
  static std::int32_t EvalChangeIntByFloat(EventActionType action, const RTIntNumber& current,
                                           const RTFloatNumber& value);
  static float EvalChangeDir(EventActionType action, const RTDirNumber& current, const RTDirNumber& value,
                             const RTSubject& subject);
  static float EvalChangeDirAt(EventActionType action, const RTDirNumber& current, const RTDirNumber& value,
                               eng::Vec2 point);
  static std::pair<float, float> EvalChangeDirRange(EventActionType action, const RTDirNumber& first,
                                                    const RTDirNumber& second, const RTDirNumber& value,
                                                    eng::Vec2 point);
  static float EvalChangePos(EventActionType action, const RTPosNumber& current, const RTPosNumber& value,
                             const RTSubject& subject);
};

}  // namespace qv
