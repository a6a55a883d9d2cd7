/*
 * Accessors over one process-wide state, built on first use; the setters here change only the time
 * scale and the frame cap.
 */
#include "engine/time.h"

#include <cmath>

namespace eng {
namespace detail {
TimeState& TimeData() {
  static TimeState state;
  return state;
}
}  // namespace detail

using detail::TimeData;

float Time::TimeScale() { return static_cast<float>(TimeData().timeScale); }
void Time::SetTimeScale(float scale) {
  // NaN < 0 is false, so NaN needs its own test to end up as 0.
  TimeData().timeScale = (std::isnan(scale) || scale < 0.0f) ? 0.0 : static_cast<double>(scale);
}
float Time::DeltaTime() {
  auto& t = TimeData();
  return static_cast<float>(t.inFixedStep ? kFixedStep : t.deltaTime);
}
float Time::UnscaledDeltaTime() { return static_cast<float>(TimeData().unscaledDeltaTime); }
double Time::ScaledTime() {
  auto& t = TimeData();
  return t.inFixedStep ? t.fixedTime : t.scaledTime;
}
double Time::UnscaledTime() { return TimeData().unscaledTime; }
double Time::RealtimeSinceStartup() { return TimeData().realtime; }
std::uint64_t Time::FrameCount() { return TimeData().frameCount; }
std::uint64_t Time::FixedStepCount() { return TimeData().fixedSteps; }
bool Time::InFixedStep() { return TimeData().inFixedStep; }
float Time::MaximumDeltaTime() { return static_cast<float>(TimeData().maximumDeltaTime); }
void Time::SetMaximumDeltaTime(float seconds) {
  // The cap never drops below one fixed step: 0.01 gives kFixedStep, and so does NaN, which fails
  // the comparison.
  TimeData().maximumDeltaTime = seconds > static_cast<float>(kFixedStep) ? seconds : kFixedStep;
}

}  // namespace eng
