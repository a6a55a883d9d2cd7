#pragma once
// Pause and slow motion through the engine's time scale: scale 0 runs no
// fixed step at all, so a paused game runs no stage step, while menus over it
// animate on unscaled time. Slow motion lasts real seconds and its clock
// stands still while paused. Main thread only.

#include "core/scene_singleton.h"

namespace qv {

class TimeController : public SceneSingleton<TimeController> {
 public:
  // Time scale 0, music paused, GameContext::isPaused. Again while paused: nothing.
  void Pause();
  // Back to the running slow motion's scale, else 1; music resumed. Nothing unless paused.
  void Resume();
  // Ignored while paused; a second call replaces the first.
  void SlowMotion(float scale, float realSeconds);
  void EndSlowMotion();
  // Scale 1, not paused, no slow motion (a restart and the return to the title).
  void ResetAll();

  bool IsPaused() const { return paused_; }
  bool IsSlowMotion() const { return slowMotion_; }
  float GetSlowMotionScale() const { return slowScale_; }
  float GetSlowMotionTimeLeft() const { return slowTimeLeft_; }

 protected:
  void OnInit() override {}
  // Counts the slow motion down on the unscaled frame time.
  void Update() override;

 private:
  bool paused_ = false;
  bool slowMotion_ = false;
  float slowScale_ = 1.0f;
  float slowTimeLeft_ = 0.0f;
};

}  // namespace qv
