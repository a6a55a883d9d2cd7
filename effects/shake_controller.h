#pragma once
// The stage's screen shake, stepped once per stage step after the logic
// tasks; it counts the steps it was given.

#include <cstdint>

namespace qv {

class ShakeController {
 public:
  ShakeController() = default;
  ShakeController(const ShakeController&) = delete;
  ShakeController& operator=(const ShakeController&) = delete;

  void Tick() { ++steps_; }
  std::int64_t StepCount() const { return steps_; }

 private:
  std::int64_t steps_ = 0;
};

}  // namespace qv
