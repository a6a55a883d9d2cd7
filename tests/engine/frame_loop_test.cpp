/*
 * Checks how the engine turns frame time into fixed steps, updates, clock readings, hook calls and
 * application events. EngineTestScope supplies a chosen frame time in place of a real clock, so
 * counts can be worked out in advance. Each test opens its scope first, then creates objects or
 * adds hooks, and runs frames by hand.
 */
#include <gtest/gtest.h>

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/testing.h"

namespace {

struct StepCounter : eng::Behaviour {
  int fixed = 0;
  int updates = 0;
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++updates; }
};

StepCounter* MakeCounter() { return eng::GameObject::Create("c")->AddComponent<StepCounter>(); }

// Steps follow frames x frame time x scale at 60 a second: 120 frames of 1/120 s make one second,
// hence 60 steps, and half speed over one second gives 30. Update still runs once a frame, even
// when paused.
TEST(FrameLoop, FixedStepsFollowScaledTime) {
  struct Case {
    double frameTime;
    float scale;
    int frames;
    int expectedSteps;
  } cases[] = {
      {1.0 / 60, 1.0f, 60, 60},    // one step a frame
      {1.0 / 120, 1.0f, 120, 60},  // 120 fps: a step every other frame
      {1.0 / 30, 1.0f, 30, 60},    // 30 fps: two steps a frame
      {1.0 / 60, 0.5f, 60, 30},    // slow motion: half as many
      {1.0 / 60, 0.0f, 60, 0},     // paused: none
  };
  for (const auto& c : cases) {
    eng::EngineTestScope engine(c.frameTime);
    eng::Time::SetTimeScale(c.scale);
    auto* counter = MakeCounter();
    engine.Frames(c.frames);
    EXPECT_EQ(counter->fixed, c.expectedSteps) << "frame time " << c.frameTime << " scale " << c.scale;
    EXPECT_EQ(counter->updates, c.frames);
  }
}

TEST(FrameLoop, StallIsCappedSoStepsCannotSpiral) {
  eng::EngineTestScope engine;
  auto* counter = MakeCounter();
  // At 60 steps a second, five seconds would ask for 300 steps without the cap.
  engine.SetFrameTime(5.0);  // one five-second frame
  engine.Frame();
  EXPECT_LE(counter->fixed, eng::Engine::kMaxFixedStepsPerFrame);
  EXPECT_GE(counter->fixed, 1);
  EXPECT_FLOAT_EQ(eng::Time::UnscaledDeltaTime(), eng::Time::MaximumDeltaTime());
}

TEST(FrameLoop, ClocksScaledUnscaledAndReal) {
  eng::EngineTestScope engine(0.1);
  eng::Time::SetTimeScale(0.0f);
  engine.Frames(10);
  EXPECT_DOUBLE_EQ(eng::Time::ScaledTime(), 0.0);
  // Ten frames of 0.1 s add up to 1.0 only within rounding, hence the tolerance.
  EXPECT_NEAR(eng::Time::UnscaledTime(), 1.0, 1e-9);
  EXPECT_NEAR(eng::Time::RealtimeSinceStartup(), 1.0, 1e-9);
  EXPECT_EQ(eng::Time::FrameCount(), 10u);
  eng::Time::SetTimeScale(-2.0f);  // nonsense scales read as paused
  EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
}

// Hooks are added out of order on purpose, so the result can only come from the phase and, within
// a phase, the order number, lowest first.
TEST(FrameLoop, HooksRunInPhaseOrder) {
  eng::EngineTestScope engine;
  std::vector<std::string> seen;
  std::vector<int> ids;
  ids.push_back(eng::FrameHooks::Add(eng::FramePhase::Render, [&] { seen.push_back("render"); }));
  ids.push_back(eng::FrameHooks::Add(eng::FramePhase::Input, [&] { seen.push_back("input"); }));
  ids.push_back(eng::FrameHooks::Add(
      eng::FramePhase::Update, [&] { seen.push_back("update-late"); }, 10));
  ids.push_back(eng::FrameHooks::Add(
      eng::FramePhase::Update, [&] { seen.push_back("update-early"); }, -10));
  engine.Frame();
  // The hooks hold a reference to seen, which is destroyed before engine, so they must be gone by
  // the end of the test.
  for (int id : ids) eng::FrameHooks::Remove(id);
  EXPECT_EQ(seen, (std::vector<std::string>{"input", "update-early", "update-late", "render"}));
}

TEST(FrameLoop, ApplicationEventsReachActiveBehaviours) {
  struct Listener : eng::Behaviour {
    std::vector<std::string> got;
    void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { got.push_back("quit"); }
  };
  std::vector<std::string> got;
  {
    eng::EngineTestScope engine;
    auto* l = eng::GameObject::Create("l")->AddComponent<Listener>();
    eng::Application::NotifyPause(true);
    eng::Application::NotifyPause(true);  // no repeat
    eng::Application::NotifyFocus(false);
    // Copied while the listener still exists, and before shutdown can add further events to its
    // list.
    got = l->got;
  }
  EXPECT_EQ(got, (std::vector<std::string>{"pause", "blur"}));
}

}  // namespace
