/*
 * Feeds JSON text straight to the clip and controller parsers and checks the data they build,
 * without an engine or files. Sprite names resolve through a SpriteBox, which knows a single
 * sheet, so a different sheet name serves as the missing one. Problems come in two kinds: a fatal
 * one gives null and a reason in the error string, while a recoverable one is logged, the bad part
 * is dropped and the controller still loads.
 */
#include <gtest/gtest.h>

#include "anim_fixtures.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/sprite_clip.h"
#include "engine/log.h"

namespace {

using eng::Json;
using eng::SpriteAnimationClip;

// The resolver holds a pointer to the box, so the box must outlive this call. The reason for a
// null result ends up in error.
std::shared_ptr<SpriteAnimationClip> Clip(const std::string& json, animtest::SpriteBox& box, std::string& error) {
  return SpriteAnimationClip::FromJson(Json::parse(json), "Anim/clip", box.Resolver(), error);
}

TEST(SpriteClipTest, FrameSelectionAtGivenTimes) {
  animtest::SpriteBox box;
  std::string error;
  auto clip = Clip(R"({"sheet": "Sprites/test", "frames": ["a", "b", "c"], "frameRate": 10})", box, error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_FLOAT_EQ(clip->Length(), 0.3f);
  struct Case {
    float t;
    int looped, held;
  } cases[] = {
      {-1.0f, 0, 0}, {0.0f, 0, 0}, {0.099f, 0, 0}, {0.1f, 1, 1},
      {0.25f, 2, 2}, {0.3f, 0, 2}, {0.45f, 1, 2},  {10.0f, 1, 2},  // 100 frames in: 100 mod 3
  };
  // The frame is the time multiplied by the rate, rounded down. At 0.45 s that is frame 4: looping
  // wraps it to 4 mod 3 = 1, holding stops at the last index, 2. Negative times give frame 0 in
  // both modes.
  for (const auto& c : cases) {
    EXPECT_EQ(clip->FrameIndexAt(c.t, true), c.looped) << c.t;
    EXPECT_EQ(clip->FrameIndexAt(c.t, false), c.held) << c.t;
  }
  // Frame times summed from 60 fps deltas land on the right frame.
  float t = 0.0f;
  // Six float additions of 1/60 need not give exactly 0.1, and a sum a hair too small would round
  // down to frame 0. The lookup has to tolerate that.
  for (int i = 0; i < 6; ++i) t += 1.0f / 60.0f;
  EXPECT_EQ(clip->FrameIndexAt(t, true), 1);
  EXPECT_EQ(clip->FrameAt(0.25f, true), box.Get("c").get());
  // A clip without frames has no valid index, so the answer is -1 and a null sprite instead of a
  // division or modulo by zero.
  EXPECT_EQ(SpriteAnimationClip().FrameIndexAt(1.0f, true), -1);
  EXPECT_EQ(SpriteAnimationClip().FrameAt(1.0f, true), nullptr);
}

TEST(SpriteClipTest, BadClipsFailWithTheirReason) {
  animtest::SpriteBox box;
  struct Case {
    const char* json;
    const char* reason;
  } cases[] = {
      {R"({"sheet": "Sprites/test", "frames": ["a"], "frameRate": 0})", "frameRate"},
      {R"({"sheet": "Sprites/test", "frames": []})", "at least one frame"},
      {R"({"sheet": "Sprites/missing", "frames": ["a"]})", "frames[0]: no sprite \"a\" in Sprites/missing"},
      {R"({"sheet": "../secret", "frames": ["a"]})", "not a resource path"},
      {R"({"sheet": "Sprites/test", "frames": "a"})", "frames: expected array"},
  };
  for (const auto& c : cases) {
    // The string is fresh for each case, so a reason left by an earlier one cannot satisfy the
    // search.
    std::string error;
    EXPECT_EQ(Clip(c.json, box, error), nullptr) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(AnimatorControllerTest, CurvesReadAsLinesStepsOrGivenSlopes) {
  animtest::SpriteBox box;
  auto c = animtest::Controller(R"({"states": [{"name": "start", "curves": [
      {"path": "ring", "property": "localScale.x", "keys": [[0, 0], [1, 2], [2, 0]]},
      {"property": "color.a", "keys": [[0, 1], [0.5, 0]], "step": true},
      {"property": "localPosition.y", "keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}]}]})",
                                box);
  ASSERT_NE(c, nullptr);
  const auto& s = c->layers[0].states[0];
  EXPECT_FLOAT_EQ(s.length, 2.0f);  // the last key
  EXPECT_FALSE(s.loop);
  ASSERT_EQ(s.curves.size(), 3u);
  EXPECT_EQ(s.curves[0].path, "ring");
  // Keys of two numbers are joined by straight lines: a quarter of the way from 0 to 2 is 0.5, and
  // halfway from 2 back to 0 is 1.
  EXPECT_NEAR(s.curves[0].curve.Evaluate(0.25f), 0.5f, 1e-5);
  EXPECT_NEAR(s.curves[0].curve.Evaluate(1.5f), 1.0f, 1e-5);
  // A step curve holds the earlier value right up to the next key, and the key's own time already
  // takes the new value.
  EXPECT_FLOAT_EQ(s.curves[1].curve.Evaluate(0.49f), 1.0f);
  EXPECT_FLOAT_EQ(s.curves[1].curve.Evaluate(0.5f), 0.0f);
  EXPECT_NEAR(s.curves[2].curve.Evaluate(0.5f), 0.5f, 1e-5);  // flat ends: an S through the middle
  // Keys of four numbers add slopes after time and value. With both slopes zero the curve is 3t² -
  // 2t³, which at 0.25 gives about 0.156, below the 0.25 of a straight line.
  EXPECT_LT(s.curves[2].curve.Evaluate(0.25f), 0.25f);
}

TEST(AnimatorControllerTest, LayersDefaultsAndExplicitValues) {
  animtest::SpriteBox box;
  auto c = animtest::Controller(R"({"layers": [
      {"name": "Base", "defaultState": "b", "states": [{"name": "a", "length": 1}, {"name": "b", "length": 2, "loop": true}]},
      {"name": "Wings", "states": [{"name": "play", "length": 0.5, "speed": 3}]}]})",
                                box);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->layers.size(), 2u);
  // The default state is written as a name but stored as an index into the layer's states, and "b"
  // is the second.
  EXPECT_EQ(c->layers[0].defaultState, 1);
  EXPECT_TRUE(c->layers[0].states[1].loop);
  EXPECT_EQ(c->layers[1].name, "Wings");
  EXPECT_FLOAT_EQ(c->layers[1].states[0].speed, 3.0f);
}

TEST(AnimatorControllerTest, RecoverableProblemsAreLoggedAndDropped) {
  animtest::SpriteBox box;
  // Opened before parsing, since the warnings are written while the controller is being built.
  eng::LogCapture log;
  auto c = animtest::Controller(R"({"defaultState": "nope", "states": [
      {"name": "a", "length": 1, "next": "missing"},
      {"name": "a", "length": 5},
      {"name": "b", "clip": {"sheet": "Sprites/missing", "frames": ["x"]}, "length": 1}]})",
                                box);
  ASSERT_NE(c, nullptr);
  const auto& l = c->layers[0];
  // The second "a" is dropped, which moves "b" to index 1. An unknown "next" becomes -1, meaning
  // no transition, and an unknown default falls back to the first state.
  ASSERT_EQ(l.states.size(), 2u);
  EXPECT_FLOAT_EQ(l.states[0].length, 1.0f);  // the first "a" stays
  EXPECT_EQ(l.states[0].next, -1);
  EXPECT_EQ(l.states[1].clip, nullptr);
  EXPECT_EQ(l.defaultState, 0);
  EXPECT_TRUE(log.Contains("the same state name twice"));
  EXPECT_TRUE(log.Contains("no state \"missing\""));
  EXPECT_TRUE(log.Contains("no state \"nope\""));
  EXPECT_TRUE(log.Contains("Sprites/missing"));
}

// Each reason includes enough of the message to show that the right check fired. Several name the
// place in the document, such as layers[1].states, so the index of a later layer is tested too. A
// key of three numbers is refused because it is neither a time and value nor those two with both
// slopes.
TEST(AnimatorControllerTest, MalformedControllersFail) {
  animtest::SpriteBox box;
  struct Case {
    const char* json;
    const char* reason;
  } cases[] = {
      {R"({"states": []})", "at least one state"},
      {R"({})", "at least one state"},
      {R"({"states": [{"length": 1}]})", "states[0].name"},
      {R"({"states": [{"name": "a", "length": -1}]})", "states[0].length"},
      {R"({"states": [{"name": "a", "length": "long"}]})", "states[0].length: expected number"},
      {R"({"states": [{"name": "a", "clip": 5}]})", "states[0].clip"},
      {R"({"states": [{"name": "a", "clip": "/etc/passwd"}]})", "not a resource path"},
      {R"({"states": [{"name": "a", "curves": [{"property": "x", "keys": [[1, 0], [0, 1]]}]}]})",
       "times must increase"},
      {R"({"states": [{"name": "a", "curves": [{"property": "x", "keys": [[1, 0, 2]]}]}]})", "keys[0]"},
      {R"({"states": [{"name": "a", "curves": [{"property": "x", "keys": []}]}]})", "at least one key"},
      {R"({"states": [{"name": "a", "curves": [{"keys": [[0, 1]]}]}]})", "needs a property"},
      {R"({"states": [{"name": "a"}], "layers": [{"states": [{"name": "b"}]}]})", "not both"},
      {R"({"layers": [{"states": [{"name": "b"}]}, {"states": []}]})", "layers[1].states"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(animtest::Controller(c.json, box, &error), nullptr) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
  }
}

}  // namespace
