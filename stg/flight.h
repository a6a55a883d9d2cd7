#pragma once
// Plain flight: a bullet whose steps have become the same move over and over
// (no events, no acceleration, no turning, nothing following it) hands its
// motion to its controller list. The list keeps one Flight per slot, in
// list order and compacted with it, and advances flying bullets there in its
// walk without reading the objects: the position, the hit bound and the
// drawn quad are written from these lines alone. The object and its
// transform ask the flight for what it holds when they are read, and the
// flight ends (the object lands) before anything changes them. A bullet
// with event groups, a running change, or an acceleration flies between the
// steps where something can happen to it: its conditions are tested and its
// motion stepped on the flight's own data.

#include <cfloat>
#include <cstddef>
#include <cstdint>

#include "engine/math_types.h"
#include "stg/hit_bound.h"

namespace eng {
class SpriteBatch;
}  // namespace eng

namespace qv {

// What a flight of a bullet with event groups carries on the flight's
// second line: its groups' frame offsets, the counters its conditions read,
// and a running linear change of the speed with its curve. The bullet class
// that plans it steps it through flightEventStep and takes it back on
// settling.
struct FlightEvents {
  // The bullet's record, which the step reads the groups of.
  const void* record = nullptr;
  // The frame of the next step is lastFrame - left + 1; its emitter frame
  // that plus emitterDelta.
  std::int32_t lastFrame = 0;
  std::int32_t emitterDelta = 0;
  std::int32_t offsets[3] = {0, 0, 0};
  std::uint8_t groups = 0;
  // Bit k: the k-th event of the groups (counted through them in order)
  // has a result that sets only values the bullet already holds, so its
  // conditions holding change nothing and the flight goes on.
  std::uint16_t held = 0;
  // The speed and its limit; with a change running (Flight::kRamp), its
  // frame and curve as its changer keeps them, and hx, hy the unit heading
  // the speed moves along.
  float speed = 0.0f, maxSpeed = -1.0f;
  std::int32_t rampFrame = 0, rampTime = 0;
  float curve = 0.0f, totalDelta = 0.0f;
  float hx = 0.0f, hy = 0.0f;
};
static_assert(sizeof(FlightEvents) == 64, "one cache line");

// The second line of a flight without event groups whose motion is stepped:
// the same speed, limit, change and heading, and the direction (which a
// change of it, Flight::kTurns, or an acceleration moves), the
// acceleration's pull (its unit vector times its size), the axis factors,
// and the facing the last step left. Turning or accelerating, hx, hy are
// the heading of the direction the next step moves along (a turn's next
// step taken first): the planning takes it, and the list walk takes it
// again for a block of flights once they have stepped (TakeHeadings),
// where the sines of one need not wait for the sums of another.
// Plain values (it shares the line with FlightEvents): the planning fills
// every one.
struct FlightMotion {
  float speed, maxSpeed;
  std::int32_t rampFrame, rampTime;
  float curve, totalDelta;
  float hx, hy;
  float dir;
  float ax, ay;
  float sx, sy;
  float facing;

  // The direction the next step moves along: with a turn running, its next
  // step's, the sums that step makes on it.
  float NextDirection(bool turns) const {
    if (!turns) return dir;
    const float next = static_cast<float>(rampFrame + 1) / static_cast<float>(rampTime);
    return dir + totalDelta * (next - curve);
  }
};
static_assert(sizeof(FlightMotion) <= 64, "one cache line");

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
  // Its second line below is on.
  bool evented = false;
  // The on-screen test of the object's step: it stays on screen while
  // !(x - halfX > edgeX || x + halfX < -edgeX || (the same for y)). Edges at
  // FLT_MAX keep positions finite only.
  float halfX = 0.0f, halfY = 0.0f, edgeX = FLT_MAX, edgeY = FLT_MAX;
  // Where the renderer draws from, when it is batched.
  std::uint32_t member = 0;
  // Its facing follows a move that turns: the transform's rotation is
  // driven too (from motion.facing), and the drawn quad is refreshed whole.
  bool turned = false;
  // What the second line holds and does, in bits. kGrouped: it is `events`
  // (event groups), otherwise `motion`. kSteps: the motion is stepped (a
  // change runs or ran, or it accelerates); otherwise it moves by vx, vy.
  // kRamp: a linear change runs, of the speed or (kTurns) of the direction.
  // kEnded: the change took its last step in flight; its changer goes back
  // to its pool when the flight is settled, which takes the motion back even
  // when it no longer steps. kAccelerates, kScaled: an
  // acceleration, axis factors.
  std::uint8_t mode = 0;
  static constexpr std::uint8_t kGrouped = 1, kSteps = 2, kRamp = 4, kTurns = 8, kEnded = 16, kAccelerates = 32,
                                kScaled = 64;
  eng::SpriteBatch* batch = nullptr;
  // Read only when evented: a plain flight touches the first line alone.
  union {
    FlightEvents events{};
    FlightMotion motion;
  };

  bool Flying() const { return left >= 0; }
  // Its next step starts from motion.hx, hy as the heading of
  // motion.NextDirection.
  bool TakesHeading() const { return evented && !(mode & kGrouped) && (mode & (kTurns | kAccelerates)) && Flying(); }
  // The object's on-screen test after a move by vx, vy, with its sums.
  bool Stays(float vx, float vy) const {
    const float nx = (x + 0.0f) + vx, ny = (y + 0.0f) + vy;
    return !(nx - halfX > edgeX || nx + halfX < -edgeX || ny - halfY > edgeY || ny + halfY < -edgeY);
  }
};
static_assert(sizeof(Flight) == 128 && offsetof(Flight, events) == 64 && offsetof(Flight, motion) == 64,
              "a plain flight's step reads one line");

// The events' part of the next flown step: when nothing may happen in it
// (no condition may hold, nothing ends that lands it) and its move stays on
// screen, it writes the flight's events and motion parts as they are after
// the step, fills vx, vy with its move and is true; otherwise it writes
// nothing and the object takes the step itself.
using FlightEventStep = bool (*)(Flight& f, float& vx, float& vy);
inline FlightEventStep flightEventStep = nullptr;

}  // namespace qv
