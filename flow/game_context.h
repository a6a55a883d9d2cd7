#pragma once
// Process-wide state of the program and of the run in progress.
// Only the fields the play-field math reads so far; the rest joins later.

#include "engine/math_types.h"

namespace qv {

class GameContext {
 public:
  // World position of the live player plane, written by the plane every step.
  static inline eng::Vec3 playerPosition{0.0f, 0.0f, 0.0f};
};

}  // namespace qv
