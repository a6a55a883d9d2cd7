#include "presentation/fps_counter.h"

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "stg/game_context_app.h"

namespace qv {

namespace {

// True once the accumulator has filled an interval; it keeps the excess, or
// drops it when the excess is itself a whole interval or more (a stall).
bool Measure(float& accumulator, std::int32_t& counter, float interval, float& rate) {
  if (interval <= 0.0f || accumulator < interval) return false;
  rate = static_cast<float>(counter) / interval;
  counter = 0;
  accumulator -= interval;
  if (accumulator >= interval) accumulator = 0.0f;
  return true;
}

}  // namespace

void FPSCounter::Awake() {
  instance_ = this;
  eng::DontDestroyOnLoad(GetGameObject());
}

void FPSCounter::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

void FPSCounter::Update() {
  const float dt = eng::Time::UnscaledDeltaTime();
  ++frameCounter_;
  frameAccumulator_ += dt;
  Measure(frameAccumulator_, frameCounter_, calcInterval, fps_);
  if (GameContext::isPaused) return;
  stepAccumulator_ += dt;
  Measure(stepAccumulator_, stepCounter_, calcInterval, stepRate_);
}

}  // namespace qv
