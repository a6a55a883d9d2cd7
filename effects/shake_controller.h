#pragma once
// The stage's screen shake, stepped once per stage step after the logic
// tasks. A request runs for a number of steps with its amplitude ramping in
// over the first ones; the camera offset itself joins it with the play
// field's camera.

#include <cstdint>

namespace qv {

class ShakeController {
 public:
  ShakeController() { running_ = this; }
  ~ShakeController() {
    if (running_ == this) running_ = nullptr;
  }
  ShakeController(const ShakeController&) = delete;
  ShakeController& operator=(const ShakeController&) = delete;

  void Tick() {
    ++steps_;
    if (length_ <= 0) return;
    if (++taken_ >= length_) length_ = taken_ = ramp_ = 0;
  }
  std::int64_t StepCount() const { return steps_; }

  // While a shake runs, a longer request only lengthens it and a shorter one
  // is ignored, so overlapping requests never restart the ramp.
  void ShakeRamped(std::int32_t steps, std::int32_t rampSteps) {
    if (steps <= 0) return;
    if (length_ > 0) {
      if (steps > length_) length_ = steps;
      return;
    }
    length_ = steps;
    ramp_ = rampSteps < 0 ? 0 : rampSteps;
    taken_ = 0;
  }
  bool IsShaking() const { return length_ > 0; }
  std::int32_t Length() const { return length_; }
  std::int32_t Ramp() const { return ramp_; }
  std::int32_t Taken() const { return taken_; }

  // The running stage's shake, or null outside a stage.
  static ShakeController* Running() { return running_; }

 private:
  std::int64_t steps_ = 0;
  std::int32_t length_ = 0;
  std::int32_t ramp_ = 0;
  std::int32_t taken_ = 0;
  static inline ShakeController* running_ = nullptr;
};

struct ScreenShake {
  // Does nothing outside a stage.
  static void ShakeRamped(std::int32_t steps, std::int32_t rampSteps) {
    if (ShakeController* c = ShakeController::Running()) c->ShakeRamped(steps, rampSteps);
  }
};

}  // namespace qv
