#pragma once
// Frame and fixed-step time. Gameplay advances in fixed steps of exactly
// 1/60 s of scaled time; rendered frames run at whatever rate the platform
// gives. Real time comes from the platform clock (simulated when headless).

#include <cstdint>

namespace eng {

class Time {
 public:
  static constexpr double kFixedStep = 1.0 / 60.0;

  static float TimeScale();
  // Negative and NaN scales are treated as 0.
  static void SetTimeScale(float scale);

  // Scaled frame delta; inside a fixed step it is the fixed delta.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime() { return static_cast<float>(kFixedStep); }
  // Scaled seconds since start-up (advances by the fixed step inside one).
  static double ScaledTime();
  static double UnscaledTime();
  static double RealtimeSinceStartup();
  static std::uint64_t FrameCount();
  static std::uint64_t FixedStepCount();
  static bool InFixedStep();

  // A frame longer than this (a stall, a breakpoint) counts as this long, so
  // fixed steps cannot spiral. Default 0.25 s, i.e. at most 15 steps a frame.
  static float MaximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
};

namespace detail {
struct TimeState {
  double timeScale = 1.0;
  double deltaTime = 0.0;
  double unscaledDeltaTime = 0.0;
  double scaledTime = 0.0;
  double unscaledTime = 0.0;
  double realtime = 0.0;
  double fixedAccumulator = 0.0;
  double fixedTime = 0.0;
  double maximumDeltaTime = 0.25;
  std::uint64_t frameCount = 0;
  std::uint64_t fixedSteps = 0;
  bool inFixedStep = false;
};
TimeState& TimeData();
}  // namespace detail

}  // namespace eng
