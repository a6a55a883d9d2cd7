/*
 * Turns pause and slow motion requests into one engine time scale, with a pause taking precedence.
 * Slow motion keeps its scale and time left across a pause, so Resume carries on with it. Update
 * ends it once its real time has run out.
 */
#include "stg/time_controller.h"

#include "engine/time.h"
#include "stg/game_context_app.h"
#include "stg/game_events.h"

namespace qv {

void TimeController::Pause() {
  if (paused_) return;
  paused_ = true;
  eng::Time::SetTimeScale(0.0f);
  GameEvents::PauseChanged.Invoke({true});
  GameContext::isPaused = true;
}

void TimeController::Resume() {
  if (!paused_) return;
  paused_ = false;
  eng::Time::SetTimeScale(slowMotion_ ? slowScale_ : 1.0f);
  GameEvents::PauseChanged.Invoke({false});
  GameContext::isPaused = false;
}

void TimeController::SlowMotion(float scale, float realSeconds) {
  if (paused_) return;
  slowMotion_ = true;
  slowScale_ = scale;
  slowTimeLeft_ = realSeconds;
  eng::Time::SetTimeScale(scale);
}

void TimeController::EndSlowMotion() {
  if (!slowMotion_) return;
  slowMotion_ = false;
  slowScale_ = 1.0f;
  slowTimeLeft_ = 0.0f;
  // Ending it during a pause leaves the scale at 0; Resume then finds no slow motion and sets 1.
  if (!paused_) eng::Time::SetTimeScale(1.0f);
}

void TimeController::ResetAll() {
  eng::Time::SetTimeScale(1.0f);
  paused_ = false;
  slowMotion_ = false;
  slowScale_ = 1.0f;
  slowTimeLeft_ = 0.0f;
  GameContext::isPaused = false;
}

void TimeController::Update() {
  if (!slowMotion_ || paused_) return;
  slowTimeLeft_ -= eng::Time::UnscaledDeltaTime();
  if (slowTimeLeft_ <= 0.0f) EndSlowMotion();
}

}  // namespace qv
