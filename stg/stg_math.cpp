/*
 * Turns degree angles into sprite rotations and back, tests and clamps positions against the play
 * field, and does the arithmetic behind event changes and screen drags. Nothing here holds state:
 * each result depends only on the arguments. The field tests take their edges from
 * WidenedHalfSize, and the integer operations widen to 64 bits and come back through
 * SaturateToInt. The header's AngleToDirection and DirectionToAngle supply the angle convention.
 */
#include "stg/stg_math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/render/camera_view.h"

namespace qv {

namespace {
constexpr float kHalfW = PlayfieldBounds::halfWidth;
constexpr float kHalfH = PlayfieldBounds::halfHeight;
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Lower bound tested first, so an inverted range yields the lower bound for
// values below it and the upper bound otherwise.
float ClampLowFirst(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}
}  // namespace

float StgMath::SinDeg(float a) { return std::sin(a * kDegToRad); }
float StgMath::CosDeg(float a) { return std::cos(a * kDegToRad); }

// At rotation 0 the sprite faces up: a = -90 gives z = 0, and a = 90 (down) gives -180.
// EulerToAngle applies the same formula the other way, so -180 comes back as 90.
eng::Vec3 StgMath::AngleToEuler(float a) { return {0.0f, 0.0f, -90.0f - a}; }
float StgMath::EulerToAngle(eng::Vec3 euler) { return -90.0f - euler.z; }

// The trip through an angle drops the length of v, so a caller that needs the speed must multiply
// it back in. A positive b turns clockwise: (3, 0) with b = 90 comes out close to (0, -1).
eng::Vec2 StgMath::RotateDirection(eng::Vec2 v, float b) { return AngleToDirection(DirectionToAngle(v) + b); }

float StgMath::DeltaAngle(float a, float b) {
  // Each angle is first brought within a single turn, so the difference stays within two turns.
  // From 350 to 10 this is -340, which the correction below makes 20. Exactly 180 or -180 is left
  // alone, so the sign of a half turn depends on the order of the arguments.
  const float d = std::fmod(b, 360.0f) - std::fmod(a, 360.0f);
  if (d > 180.0f) return d - 360.0f;
  if (d < -180.0f) return d + 360.0f;
  return d;
}

bool StgMath::IsInPlayfield(eng::Vec3 p) { return IsInPlayfieldWithMargin(p, 0.0f, 0.0f); }

bool StgMath::IsInPlayfieldWithMargin(eng::Vec3 p, float marginW, float marginH) {
  const eng::Vec2 edge = WidenedHalfSize(marginW, marginH);
  const float mx = edge.x, my = edge.y;
  return -mx <= p.x && p.x <= mx && -my <= p.y && p.y <= my;
}

bool StgMath::IsBoundsInPlayfield(eng::Vec2 boxMin, eng::Vec2 boxMax, float marginW, float marginH) {
  const eng::Vec2 edge = WidenedHalfSize(marginW, marginH);
  const float mx = edge.x, my = edge.y;
  // Rejects only a box lying wholly beyond one edge. With no margin, a box from x = 190 to 300
  // still counts, since its left side has not passed 192.
  if (boxMin.x > mx || boxMax.x < -mx || boxMin.y > my || boxMax.y < -my) return false;
  return true;
}

bool StgMath::IsBoundsInPlayfield(eng::Vec2 boxMin, eng::Vec2 boxMax) {
  return IsBoundsInPlayfield(boxMin, boxMax, 0.0f, 0.0f);
}

eng::Vec3 StgMath::ClampToPlayfield(eng::Vec3 p) {
  return {ClampLowFirst(p.x, -kHalfW, kHalfW), ClampLowFirst(p.y, -kHalfH, kHalfH), p.z};
}

// Keeps the whole box inside, taking p as its centre: a width of 32 limits x to -176..176. A box
// wider than the field inverts the limits; width 400 gives lo = 8 and hi = -8, so x = 0 becomes 8
// and x = 10 becomes -8.
eng::Vec3 StgMath::ClampToPlayfieldWithSize(eng::Vec3 p, eng::Vec2 size) {
  const float hx = size.x / 2.0f;
  const float hy = size.y / 2.0f;
  return {ClampLowFirst(p.x, hx - kHalfW, kHalfW - hx), ClampLowFirst(p.y, hy - kHalfH, kHalfH - hy), p.z};
}

float StgMath::ApplyChangeFloat(EventActionType action, float current, float value) {
  switch (action) {
    case EventActionType::Decrease: return current - value;
    case EventActionType::Increase: return current + value;
    default: return value;
  }
}

std::int32_t StgMath::ApplyChangeInt(EventActionType action, std::int32_t current, std::int32_t value) {
  switch (action) {
    case EventActionType::Decrease: return SubtractInt(current, value);
    case EventActionType::Increase: return AddInt(current, value);
    default: return value;
  }
}

std::int32_t StgMath::TruncToInt(double v) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return kIntMax;
  if (v <= -2147483648.0) return kIntMin;
  return static_cast<std::int32_t>(v);
}

std::int32_t StgMath::SaturateToInt(std::int64_t v) {
  // The explicit template argument brings the 32-bit limits up to the type of v; without it the
  // three arguments would not deduce to one type.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, kIntMin, kIntMax));
}

std::int32_t StgMath::AddInt(std::int32_t a, std::int32_t b) { return SaturateToInt(static_cast<std::int64_t>(a) + b); }

std::int32_t StgMath::SubtractInt(std::int32_t a, std::int32_t b) {
  // Not written as AddInt(a, -b), because negating the lowest 32-bit value overflows. Here 0 minus
  // that value is 2147483648 in 64 bits and saturates to 2147483647.
  return SaturateToInt(static_cast<std::int64_t>(a) - b);
}

std::int64_t StgMath::RoundDownToTen(std::int64_t n) { return n / 10 * 10; }

namespace {
// The plane z = 0 (normal (0, 0, -1)); hits only in front of the ray's origin.
bool CastOntoGround(const eng::Ray& ray, eng::Vec2& hit) {
  const float vdot = -ray.direction.z;
  if (std::fabs(vdot) < 1e-6f) return false;
  // Distance along the ray at which z reaches 0: an origin at z = -10 looking along +z has vdot =
  // -1 and enter = 10. The negated test below also turns away NaN and an origin lying on the plane
  // itself.
  const float enter = ray.origin.z / vdot;
  if (!(enter > 0.0f)) return false;
  const eng::Vec3 p = ray.GetPoint(enter);
  hit = {p.x, p.y};
  return true;
}
}  // namespace

eng::Vec2 StgMath::ScreenToWorldDelta(eng::Vec2 s, const eng::CameraView* camera, eng::Vec2 screenSize) {
  if (camera == nullptr) return {0.0f, 0.0f};
  eng::Vec2 a, b;
  if (!CastOntoGround(camera->ScreenPointToRay({0.0f, 0.0f}, screenSize), a) ||
      !CastOntoGround(camera->ScreenPointToRay(s, screenSize), b))
    return {0.0f, 0.0f};
  return b - a;
}

bool StgMath::TryParseResolutionPreset(std::string_view presetName, std::int32_t& width, std::int32_t& height) {
  width = 0;
  height = 0;
  const auto x = presetName.find('x');
  if (x == std::string_view::npos) return false;
  auto second = presetName.substr(x + 1);
  // Drops whatever follows a second 'x', so "800x600x2" still reads as 800 by 600; without a
  // second one, find gives npos and the whole rest is kept.
  second = second.substr(0, second.find('x'));
  auto digits = [](std::string_view part, std::int32_t& out) {
    std::string s;
    for (char c : part)
      if (c != '_') s.push_back(c);
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return !s.empty() && ec == std::errc() && ptr == end;
  };
  // Parsed into locals so that a good width followed by a bad height still leaves both outputs at
  // 0.
  std::int32_t w = 0;
  std::int32_t h = 0;
  if (!digits(presetName.substr(0, x), w) || !digits(second, h)) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace qv
