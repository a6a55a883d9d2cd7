#pragma once
// Rendered frames and fixed steps per second for the frame-rate display,
// measured over calcInterval seconds of real time. The step rate stands still
// while the game is paused. Kept across scene loads.

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/object.h"

namespace qv {

class FPSCounter : public eng::Behaviour {
 public:
  float calcInterval = 0.5f;

  // The published counter, or null.
  static FPSCounter* Instance() { return instance_.Get(); }

  float GetFps() const { return fps_; }
  float GetStepRate() const { return stepRate_; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override { ++stepCounter_; }

 private:
  static inline eng::Ref<FPSCounter> instance_;
  std::int32_t frameCounter_ = 0;
  float fps_ = 0.0f;
  std::int32_t stepCounter_ = 0;
  float stepRate_ = 0.0f;
  float frameAccumulator_ = 0.0f;
  float stepAccumulator_ = 0.0f;
};

}  // namespace qv
