#pragma once
// The play scene's stage clock. It publishes itself in GameContext (and, as
// the stage's registries, in StageRegistry) while it lives and owns the
// stage's controllers. The fixed-step driver ticks it once
// per step: the frame count and the replay first, then the play-field
// objects, the logic tasks, the shake, the dialog and last the sound, so
// every object sees the frame of the current step and sounds queued during
// the step play at its end.

#include <cstdint>

#include "effects/shake_controller.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "stg/stage_registry.h"

namespace qv {

class StageDirector : public StageRegistry {
 public:
  ShakeController shakeController;

  // One stage step. Does nothing once stopped.
  virtual void Tick();

  std::int32_t GetFrame() const { return frame_; }
  // Counting on from frame: the first counted step is frame + 1.
  void StartFrameCount(std::int32_t frame) {
    counting_ = true;
    frame_ = frame;
  }
  // The frame keeps its value.
  void StopFrameCount() { counting_ = false; }
  // For good: a new play scene brings a new director.
  void Stop() { running_ = false; }
  void ResetFrame() { frame_ = 0; }
  bool IsRunning() const { return running_; }
  bool IsCounting() const { return counting_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool running_ = true;
  bool counting_ = false;
  std::int32_t frame_ = 0;
};

}  // namespace qv
