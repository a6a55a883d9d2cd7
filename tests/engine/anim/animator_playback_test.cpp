/*
 * Drives the playback clock by hand, with no engine, game objects or rendering involved. Play
 * picks a state and a normalised start time, Advance moves the clock by seconds scaled by the
 * state's and the overall speed, and CurrentState and StateTime report where it stands. Normalised
 * time counts whole rounds in a looping state and stops at 1 in others, while StateTime is the
 * position in seconds within the content. Transitions are followed by Advance and not by Play.
 */
#include "engine/anim/animator_playback.h"

#include <gtest/gtest.h>

#include "anim_fixtures.h"
#include "engine/log.h"

namespace {

using eng::AnimatorPlayback;

// A plane-like controller: begin states run on into loops, ends stop.
const char* kPlane = R"({
  "defaultState": "idle",
  "states": [
    {"name": "idle", "clip": {"sheet": "Sprites/test", "frames": ["i0", "i1", "i2", "i3"], "frameRate": 8}},
    {"name": "move_left_begin", "next": "move_left_stay",
     "clip": {"sheet": "Sprites/test", "frames": ["lb0", "lb1"], "frameRate": 8, "loop": false}},
    {"name": "move_left_stay", "clip": {"sheet": "Sprites/test", "frames": ["ls0", "ls1"], "frameRate": 4}},
    {"name": "move_left_end", "length": 0.5},
    {"name": "slow", "length": 1, "speed": 0.5},
    {"name": "instant", "length": 0, "next": "move_left_end"}
  ]})";

// Each test starts with the controller set and its default state, "idle", already current, without
// a call to Play. A failed assertion in SetUp keeps the test body from running on a null
// controller.
class PlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    controller = animtest::Controller(kPlane, box);
    ASSERT_NE(controller, nullptr);
    play.SetController(controller);
  }
  animtest::SpriteBox box;
  std::shared_ptr<eng::AnimatorController> controller;
  AnimatorPlayback play;
};

TEST_F(PlaybackTest, StartsInTheDefaultStateWithLengthsFromClips) {
  auto info = play.CurrentState();
  EXPECT_EQ(info.Name(), "idle");
  EXPECT_DOUBLE_EQ(info.normalizedTime, 0.0);
  EXPECT_FLOAT_EQ(info.length, 0.5f);  // 4 frames at 8 per second
  EXPECT_TRUE(info.loop);              // the clip's default
  EXPECT_FALSE(controller->layers[0].states[1].loop);
  EXPECT_FLOAT_EQ(controller->layers[0].states[4].speed, 0.5f);
}

TEST_F(PlaybackTest, PlayByNameFromANormalisedTime) {
  ASSERT_TRUE(play.Play("move_left_begin", 0, 0.5f));
  auto info = play.CurrentState();
  EXPECT_TRUE(info.IsName("move_left_begin"));
  EXPECT_DOUBLE_EQ(info.normalizedTime, 0.5);
  // The state lasts 2 frames / 8 per second = 0.25 s, so starting at half of it is 0.125 s in.
  EXPECT_FLOAT_EQ(play.StateTime(), 0.125f);

  // Zero-time advance keeps the state and the time.
  play.Advance(0.0f);
  EXPECT_TRUE(play.CurrentState().IsName("move_left_begin"));
  EXPECT_DOUBLE_EQ(play.CurrentState().normalizedTime, 0.5);

  // Times outside 0..1 are brought in for a state that does not loop.
  struct Case {
    float from;
    double expected;
  } cases[] = {{-0.3f, 0.0}, {1.4f, 1.0}, {std::numeric_limits<float>::quiet_NaN(), 0.0}, {0.75f, 0.75}};
  // NaN compares false with everything, so an ordinary clamp can let it through. It has to come
  // out as 0 here.
  for (const auto& c : cases) {
    play.Play("move_left_end", 0, c.from);
    EXPECT_DOUBLE_EQ(play.CurrentState().normalizedTime, c.expected) << c.from;
  }
}

// Leaving out the time differs from passing 0: it keeps the state going if it is already current,
// and starts any other state at its beginning.
TEST_F(PlaybackTest, DefaultTimeRestartsOnlyAnotherState) {
  play.Advance(0.25f);
  EXPECT_DOUBLE_EQ(play.CurrentState().normalizedTime, 0.5);
  play.Play("idle");  // already playing: goes on
  EXPECT_DOUBLE_EQ(play.CurrentState().normalizedTime, 0.5);
  play.Play("idle", 0, 0.0f);  // an explicit time restarts
  EXPECT_DOUBLE_EQ(play.CurrentState().normalizedTime, 0.0);
  play.Play("move_left_end", 0, 0.5f);
  play.Play("idle");
  EXPECT_TRUE(play.CurrentState().IsName("idle"));
  EXPECT_DOUBLE_EQ(play.CurrentState().normalizedTime, 0.0);
}

TEST_F(PlaybackTest, UnknownStateOrLayerIsRefusedAndLogged) {
  eng::LogCapture log;
  play.Play("move_left_end", 0, 0.5f);
  EXPECT_FALSE(play.Play("move_up", 0, 0.0f));
  EXPECT_FALSE(play.Play("idle", 3, 0.0f));
  // A refused call leaves both the state and its time untouched, so a bad name cannot interrupt
  // what is playing.
  EXPECT_TRUE(play.CurrentState().IsName("move_left_end"));
  EXPECT_DOUBLE_EQ(play.CurrentState().normalizedTime, 0.5);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
  EXPECT_FALSE(play.CurrentState(3).state);
}

TEST_F(PlaybackTest, EndingStateFollowsItsTransitionWithTheTimeLeftOver) {
  play.Play("move_left_begin", 0, 0.0f);  // 0.25 s, then the 0.5 s loop
  play.Advance(0.2f);
  EXPECT_TRUE(play.CurrentState().IsName("move_left_begin"));
  play.Advance(0.1f);  // 0.05 s past the end
  auto info = play.CurrentState();
  EXPECT_TRUE(info.IsName("move_left_stay"));
  // 0.3 s played less the 0.25 s state leaves 0.05 s, which is 0.1 of the 0.5 s loop. Dropping the
  // remainder would make animations lag a little at each transition.
  EXPECT_NEAR(info.normalizedTime, 0.1, 1e-6);

  // Frame by frame at 60 per second: the switch happens on the 15th frame.
  play.Play("move_left_begin", 0, 0.0f);
  int frames = 0;
  // The frame limit ends the loop if the transition never comes, so the test fails instead of
  // hanging. Fifteen steps of 1/60 are 0.25 s, and rounding in the sum must not push the switch to
  // a sixteenth.
  while (play.CurrentState().IsName("move_left_begin") && frames < 100) {
    play.Advance(1.0f / 60.0f);
    ++frames;
  }
  EXPECT_EQ(frames, 15);
}

TEST_F(PlaybackTest, LoopsKeepCountingAndWrapTheirPose) {
  play.Advance(0.625f);  // idle is 0.5 s long
  auto info = play.CurrentState();
  EXPECT_TRUE(info.IsName("idle"));
  EXPECT_NEAR(info.normalizedTime, 1.25, 1e-6);
  // 0.625 s is one full round of 0.5 s and 0.125 s of the next: the normalised time keeps the
  // round, the state time does not.
  EXPECT_NEAR(play.StateTime(), 0.125f, 1e-6);
  play.Advance(0.375f);
  EXPECT_NEAR(play.CurrentState().normalizedTime, 2.0, 1e-6);
  EXPECT_NEAR(play.StateTime(), 0.0f, 1e-6);
}

TEST_F(PlaybackTest, StatesWithoutLoopHoldAtTheirEnd) {
  play.Play("move_left_end", 0, 0.0f);
  play.Advance(5.0f);
  EXPECT_TRUE(play.CurrentState().IsName("move_left_end"));
  // With no loop and no "next", the extra 4.5 s are discarded and the state remains current at
  // exactly 1.
  EXPECT_DOUBLE_EQ(play.CurrentState().normalizedTime, 1.0);
  EXPECT_FLOAT_EQ(play.StateTime(), 0.5f);
}

TEST_F(PlaybackTest, SpeedsScaleTheClock) {
  play.Play("slow", 0, 0.0f);
  EXPECT_FLOAT_EQ(play.CurrentState().length, 2.0f);  // 1 s of content at half speed
  play.Advance(0.5f);                                 // state speed 0.5: a quarter
  EXPECT_NEAR(play.CurrentState().normalizedTime, 0.25, 1e-6);
  // The two speeds multiply: 0.5 s × 0.5 × 2 adds 0.5 of the 1 s content, taking 0.25 to 0.75. An
  // overall speed of 0 then adds nothing.
  play.Advance(0.5f, 2.0f);  // overall speed 2
  EXPECT_NEAR(play.CurrentState().normalizedTime, 0.75, 1e-6);
  play.Advance(1.0f, 0.0f);
  EXPECT_NEAR(play.CurrentState().normalizedTime, 0.75, 1e-6);
}

TEST_F(PlaybackTest, ZeroLengthStateEndsOnTheZeroTimeUpdate) {
  play.Play("instant", 0, 0.0f);
  EXPECT_TRUE(play.CurrentState().IsName("instant"));
  // Even an advance of no time has to check whether the state has ended. A length of 0 also means
  // that normalised time cannot be found by dividing by it.
  play.Advance(0.0f);
  EXPECT_TRUE(play.CurrentState().IsName("move_left_end"));
  EXPECT_DOUBLE_EQ(play.CurrentState().normalizedTime, 0.0);
}

// Neither state uses up any time, so following transitions for as long as time is left would go
// round for ever. Advance must limit itself and still end with a current state.
TEST(PlaybackRing, ZeroLengthRingDoesNotSpin) {
  animtest::SpriteBox box;
  auto c = animtest::Controller(R"({"states": [
      {"name": "a", "length": 0, "next": "b"}, {"name": "b", "length": 0, "next": "a"}]})",
                                box);
  ASSERT_NE(c, nullptr);
  AnimatorPlayback play;
  play.SetController(c);
  play.Advance(0.1f);  // returns
  EXPECT_NE(play.CurrentState().state, nullptr);
}

}  // namespace
