#pragma once
// Plain flight: a bullet whose steps have become the same move over and over
// (no events, no acceleration, no turning, nothing following it) hands its
// motion to its controller list. The list keeps one Flight per slot, in
// list order and compacted with it, and advances flying bullets there in its
// walk without reading the objects: the position, the hit bound and the
// drawn quad are written from these lines alone. The object and its
// transform ask the flight for what it holds when they are read, and the
// flight ends (the object lands) before anything changes them.

#include <cfloat>
#include <cstdint>

#include "stg/hit_bound.h"
#include "engine/math_types.h"

namespace eng {
class SpriteBatch;
}  // namespace eng

namespace qv {

struct alignas(64) Flight {
  // The local position, which equals the world one (plain placement).
  float x = 0.0f, y = 0.0f, z = 0.0f;
  // One step's move, as the object's own step adds it.
  float vx = 0.0f, vy = 0.0f;
  // Steps it may still fly before its life runs out; below zero: not flying.
  std::int32_t left = -1;
  // The hit shape's reach (a circle on the position), when the list keeps
  // its bound.
  float reach = 0.0f;
  bool bounded = false;
  // It has a hit shape, and that is placed where the flight was, not where
  // it is now.
  bool shaped = false;
  bool shapeBehind = false;
  // The on-screen test of the object's step: it stays on screen while
  // !(x - halfX > edgeX || x + halfX < -edgeX || (the same for y)). Edges at
  // FLT_MAX keep positions finite only.
  float halfX = 0.0f, halfY = 0.0f, edgeX = FLT_MAX, edgeY = FLT_MAX;
  // Where the renderer draws from, when it is batched.
  std::uint32_t member = 0;
  eng::SpriteBatch* batch = nullptr;

  bool Flying() const { return left >= 0; }
};
static_assert(sizeof(Flight) == 64, "one cache line per flying bullet");

}  // namespace qv
