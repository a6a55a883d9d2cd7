#pragma once
// A circle that surely holds an object's hit shape, as last placed. The
// object controller keeps one per list slot, in list order, so the long
// walks over bullets (the plane's hit and graze tests, bombs, clears) read a
// few contiguous floats per bullet and touch only the ones that may meet.
// Whatever passes is then tested exactly, so a bound only has to be wide
// enough, never exact.

#include <cmath>
#include <limits>

namespace qv {

struct HitBound {
  static constexpr float kAlways = std::numeric_limits<float>::infinity();

  float x = 0.0f;
  float y = 0.0f;
  // kAlways: the object is tested whatever the distance; below zero: it has
  // no shape that can meet anything.
  float reach = kAlways;

  static constexpr HitBound Always() { return {}; }
  static constexpr HitBound Never() { return {0.0f, 0.0f, -1.0f}; }
  // Positions that are not finite are left to the exact test.
  static HitBound Circle(float x, float y, float reach) {
    if (!std::isfinite(x) || !std::isfinite(y) || !(reach < kAlways)) return Always();
    return {x, y, reach};
  }
  // The smallest circle around both.
  static HitBound Union(const HitBound& a, const HitBound& b);

  bool MayMeet(const HitBound& o) const {
    if (!(o.reach >= 0.0f)) return false;
    if (o.reach == kAlways) return reach >= 0.0f;
    return Reaches(*this, o);
  }
  // MayMeet for an area with a finite reach, without branches: a bound that
  // is always tested has an infinite reach, which passes the distance test
  // by itself (its centre is the origin).
  static bool Reaches(const HitBound& b, const HitBound& area) {
    // The slack covers the rounding of the exact tests' own sums.
    const float r = (b.reach + area.reach) * 1.001f + 0.01f;
    const float dx = b.x - area.x, dy = b.y - area.y;
    return (b.reach >= 0.0f) & (dx * dx + dy * dy <= r * r);
  }
};

inline HitBound HitBound::Union(const HitBound& a, const HitBound& b) {
  if (!(a.reach >= 0.0f)) return b;
  if (!(b.reach >= 0.0f)) return a;
  if (a.reach == kAlways || b.reach == kAlways) return Always();
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d + b.reach <= a.reach) return a;
  if (d + a.reach <= b.reach) return b;
  const float r = (d + a.reach + b.reach) * 0.5f;
  const float t = (r - a.reach) / d;
  return Circle(a.x + dx * t, a.y + dy * t, r * 1.001f + 0.01f);
}

}  // namespace qv
