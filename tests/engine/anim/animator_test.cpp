/*
 * Tests the components that carry animation onto game objects: Animator, which plays controllers,
 * and SpriteAnimation, which plays a single clip. Time reaches them through engine frames of 1/60
 * s, and the Animator also through direct Update calls. Each Animator update moves the clock and
 * then writes the pose: the clip's sprite to the renderer, and each curve to the object found by
 * its path. Play changes the state at once but leaves the pose to the next update, which is why
 * many tests follow it with Update(0).
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "anim_fixtures.h"
#include "engine/anim/sprite_animation.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/template.h"
#include "engine/testing.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {

using eng::Animator;
using eng::GameObject;
using eng::SpriteRenderer;

// Lengths follow from frames over rate: "idle" is 0.4 s, "move_left_begin" and "move_left_end" are
// 0.25 s, "move_left_stay" is 1/3 s. The expected values in the tests depend on them.
const char* kPlane = R"({
  "defaultState": "idle",
  "states": [
    {"name": "idle", "clip": {"sheet": "Sprites/test", "frames": ["i0", "i1", "i2", "i3"], "frameRate": 10}},
    {"name": "move_left_begin", "next": "move_left_stay",
     "clip": {"sheet": "Sprites/test", "frames": ["lb0", "lb1", "lb2"], "frameRate": 12, "loop": false}},
    {"name": "move_left_stay", "clip": {"sheet": "Sprites/test", "frames": ["ls0", "ls1"], "frameRate": 6}},
    {"name": "move_left_end",
     "clip": {"sheet": "Sprites/test", "frames": ["le0", "le1", "le2"], "frameRate": 12, "loop": false}}
  ]})";

// Members are built in this order and destroyed in reverse, so the engine runs before the sprites
// and the controller are made and outlasts the fixture's hold on them. The controller's
// initialiser uses the box, so the box must stay above it.
struct AnimatorTest : ::testing::Test {
  eng::EngineTestScope engine;
  animtest::SpriteBox box;
  std::shared_ptr<eng::AnimatorController> plane = animtest::Controller(kPlane, box);

  void SetUp() override { ASSERT_NE(plane, nullptr); }

  // Makes an object with a renderer and an animator, already in "idle". The optional out pointer
  // is for tests that need the object itself, for example to deactivate it.
  Animator* MakePlane(GameObject** out = nullptr) {
    auto* go = GameObject::Create("plane");
    go->AddComponent<SpriteRenderer>();
    auto* anim = go->AddComponent<Animator>();
    anim->SetController(plane);
    if (out) *out = go;
    return anim;
  }
  // Gives an empty string both for a missing renderer and for a renderer without a sprite, so a
  // failed comparison prints a name instead of crashing.
  static std::string Shown(Animator* a) {
    auto* sr = a->GetComponent<SpriteRenderer>();
    return sr && sr->GetSprite() ? sr->GetSprite()->Name() : "";
  }
};

TEST_F(AnimatorTest, FrameLoopShowsTheSpriteForTheTime) {
  Animator* anim = MakePlane();
  // 10 frames per second on a 60 per second loop: a new sprite every 6 frames.
  std::vector<std::string> seen;
  // Entry i is taken after i + 1 frames, which is why the change at 0.1 s, the sixth frame, shows
  // up at index 5.
  for (int i = 0; i < 30; ++i) {
    engine.Frame();
    seen.push_back(Shown(anim));
  }
  EXPECT_EQ(seen[0], "i0");
  EXPECT_EQ(seen[4], "i0");
  EXPECT_EQ(seen[5], "i1");   // 6 frames in: 0.1 s
  EXPECT_EQ(seen[17], "i3");  // 0.3 s
  EXPECT_EQ(seen[23], "i0");  // 0.4 s: round again
  EXPECT_EQ(anim->GetCurrentStateName(), "idle");
  // 30 frames are 0.5 s, and 0.5 / 0.4 = 1.25 rounds.
  EXPECT_NEAR(anim->GetCurrentNormalizedTime(), 1.25, 1e-5);  // loops keep counting
}

TEST_F(AnimatorTest, PlayFromTimeWithZeroUpdateShowsThePoseAtOnce) {
  Animator* anim = MakePlane();
  engine.Frame();
  // The plane's reverse: from the end state at t, play the begin state at 1 - t.
  anim->Play("move_left_end", 0, 0.25f);
  anim->Update(0.0f);
  // A quarter of 0.25 s is 0.0625 s, or 0.75 of a frame at 12 per second, so the first sprite
  // still shows.
  EXPECT_EQ(Shown(anim), "le0");
  const double t = anim->GetCurrentNormalizedTime();
  anim->Play("move_left_begin", 0, static_cast<float>(1.0 - t));
  EXPECT_EQ(anim->GetCurrentStateName(), "move_left_begin");  // the state switches at once ...
  EXPECT_EQ(Shown(anim), "le0");                              // ... the pose waits for an update
  anim->Update(0.0f);
  // At 12 frames per second 0.1875 s is 2.25 frames, which rounds down to the third sprite.
  EXPECT_EQ(Shown(anim), "lb2");  // 0.1875 s into 0.25 s
  EXPECT_DOUBLE_EQ(anim->GetCurrentNormalizedTime(), 0.75);
  // A begin state played at its very end goes on to its loop at once.
  anim->Play("move_left_begin", 0, 1.0f);
  // Starting at the end leaves no time over, so the loop is entered at 0 and shows its first
  // sprite in this same update.
  anim->Update(0.0f);
  EXPECT_EQ(anim->GetCurrentStateName(), "move_left_stay");
  EXPECT_EQ(Shown(anim), "ls0");
}

TEST_F(AnimatorTest, BeginStateRunsIntoItsLoopInTheFrameLoop) {
  Animator* anim = MakePlane();
  anim->Play("move_left_begin", 0, 0.0f);
  engine.Frames(14);  // 0.25 s is 15 frames
  EXPECT_EQ(anim->GetCurrentStateName(), "move_left_begin");
  // 14 frames are 0.233 s, or 2.8 clip frames, so the last sprite is still up one frame before the
  // switch.
  EXPECT_EQ(Shown(anim), "lb2");
  engine.Frame();
  EXPECT_EQ(anim->GetCurrentStateName(), "move_left_stay");
  EXPECT_EQ(anim->GetCurrentStateLength(), 2.0f / 6.0f);
  engine.Frames(20);  // 1/3 s in the loop
  EXPECT_EQ(anim->GetCurrentStateName(), "move_left_stay");
  // The begin state ended exactly on its fifteenth frame with nothing left over, so these 20
  // frames make up the loop's whole first round.
  EXPECT_NEAR(anim->GetCurrentNormalizedTime(), 1.0, 1e-4);
}

TEST_F(AnimatorTest, ScaledTimeFreezesAtTimeScaleZeroUnscaledGoesOn) {
  Animator* scaled = MakePlane();
  Animator* unscaled = MakePlane();
  unscaled->SetUpdateMode(eng::AnimatorUpdateMode::UnscaledTime);
  eng::Time::SetTimeScale(0.0f);
  engine.Frames(12);
  // The time scale is global, so it is put back before the checks. Twelve frames are 0.2 s of real
  // time, half of the 0.4 s "idle", which is its third sprite.
  eng::Time::SetTimeScale(1.0f);
  EXPECT_DOUBLE_EQ(scaled->GetCurrentNormalizedTime(), 0.0);
  EXPECT_NEAR(unscaled->GetCurrentNormalizedTime(), 0.5, 1e-5);
  EXPECT_EQ(Shown(unscaled), "i2");
  // The frozen animator shows its first sprite although it was never updated by hand: a frame of
  // zero scaled time still writes the pose.
  EXPECT_EQ(Shown(scaled), "i0");
}

TEST_F(AnimatorTest, ReenablingStartsOverUnlessKeepingState) {
  GameObject* go = nullptr;
  Animator* anim = MakePlane(&go);
  Animator* keeper = MakePlane();
  keeper->SetKeepStateOnDisable(true);
  anim->Play("move_left_stay", 0, 0.5f);
  keeper->Play("move_left_stay", 0, 0.5f);
  // The two animators are switched off in different ways, one through its object and one through
  // the component itself. Only the second was told to keep its state.
  go->SetActive(false);
  keeper->SetEnabled(false);
  engine.Frames(5);  // disabled animators stand still
  EXPECT_DOUBLE_EQ(keeper->GetCurrentNormalizedTime(), 0.5);
  go->SetActive(true);
  keeper->SetEnabled(true);
  EXPECT_EQ(anim->GetCurrentStateName(), "idle");
  EXPECT_DOUBLE_EQ(anim->GetCurrentNormalizedTime(), 0.0);
  EXPECT_EQ(keeper->GetCurrentStateName(), "move_left_stay");
  EXPECT_DOUBLE_EQ(keeper->GetCurrentNormalizedTime(), 0.5);
}

// A component with a property of its own, as a fade group's alpha.
struct Fader : eng::Component, eng::AnimatedProperties {
  float alpha = 1.0f;
  // Returning false says that the property is not known here. Both accepted names write the same
  // alpha, so one type can stand in for a fade group and for a graphic's colour.
  bool SetAnimatedProperty(std::string_view property, float value) override {
    if (property != "alphaModifier" && property != "color.a") return false;
    alpha = value;
    return true;
  }
};

TEST_F(AnimatorTest, CurvesDriveTransformsColoursActivityAndOwnProperties) {
  auto circle = animtest::Controller(R"({"states": [{"name": "start", "curves": [
      {"path": "ring", "property": "localScale.x", "keys": [[0, 0], [1, 2]]},
      {"path": "ring", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]},
      {"path": "ring/glow", "property": "active", "keys": [[0, 0], [0.5, 1]], "step": true},
      {"property": "color.a", "keys": [[0, 1], [1, 0]]},
      {"property": "localPosition.y", "keys": [[0, 10], [1, 20]]},
      {"property": "alphaModifier", "keys": [[0, 0], [1, 1]]},
      {"path": "missing", "property": "localScale.y", "keys": [[0, 1]]}]}]})",
                                     box);
  ASSERT_NE(circle, nullptr);
  auto* go = GameObject::Create("circle");
  auto* sr = go->AddComponent<SpriteRenderer>();
  auto* fader = go->AddComponent<Fader>();
  // Curve paths are child names joined by slashes below the animator's object, so "ring/glow"
  // needs exactly this nesting. A curve without a path acts on the object itself.
  auto* ring = GameObject::Create("ring");
  ring->GetTransform()->SetParent(go->GetTransform(), false);
  auto* glow = GameObject::Create("glow");
  glow->GetTransform()->SetParent(ring->GetTransform(), false);
  // Glow starts inactive, so the lookup by path must find inactive children too, or the curve
  // could never switch it on.
  glow->SetActive(false);
  auto* anim = go->AddComponent<Animator>();
  anim->SetController(circle);
  EXPECT_FLOAT_EQ(anim->GetCurrentStateLength(), 1.0f);

  eng::LogCapture log;
  // A quarter of the 1 s state puts each linear curve a quarter of the way along: scale 0.5, angle
  // 22.5, y 12.5, alpha 0.75. The step curve for "active" still holds 0.
  anim->Play("start", 0, 0.25f);
  anim->Update(0.0f);
  EXPECT_NEAR(ring->GetTransform()->GetLocalScale().x, 0.5f, 1e-5);
  EXPECT_NEAR(ring->GetTransform()->GetLocalEulerAngles().z, 22.5f, 1e-3);
  EXPECT_FALSE(glow->ActiveSelf());
  EXPECT_NEAR(sr->GetColor().a, 0.75f, 1e-5);
  // A curve for one channel must leave the others as they were.
  EXPECT_FLOAT_EQ(sr->GetColor().r, 1.0f);
  EXPECT_NEAR(go->GetTransform()->GetLocalPosition().y, 12.5f, 1e-4);
  EXPECT_NEAR(fader->alpha, 0.25f, 1e-5);
  // The clock goes from 0.25 to 0.75 s, past the step key at 0.5.
  anim->Update(0.5f);
  EXPECT_TRUE(glow->ActiveSelf());

  // A colour on an object without a sprite renderer (a UI graphic) goes to
  // whatever takes it by name.
  auto* banner = GameObject::Create("banner");
  auto* label = GameObject::Create("label");
  label->GetTransform()->SetParent(banner->GetTransform(), false);
  auto* labelFade = label->AddComponent<Fader>();
  auto fade = animtest::Controller(R"({"states": [{"name": "SCBar_show", "curves": [
      {"path": "label", "property": "color.a", "keys": [[0, 0], [1, 1]]}]}]})",
                                   box);
  auto* bannerAnim = banner->AddComponent<Animator>();
  bannerAnim->SetController(fade);
  bannerAnim->Play("SCBar_show", 0, 0.0f);
  bannerAnim->Update(0.5f);
  EXPECT_NEAR(labelFade->alpha, 0.5f, 1e-5);
  // This is the third update of an animator whose curve points at a missing child. The warning
  // count below would be higher if each update reported it.
  anim->Update(0.0f);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);  // the missing child, once
  EXPECT_TRUE(log.Contains("no object \"missing\""));
}

TEST_F(AnimatorTest, BannerCurvesDriveUiGraphicsGroupsAndRects) {
  auto show = animtest::Controller(R"({"states": [{"name": "SCBar_show", "curves": [
      {"property": "alpha", "keys": [[0, 0], [1, 1]]},
      {"property": "anchoredPosition.x", "keys": [[0, 300], [1, 0]]},
      {"path": "title", "property": "color.a", "keys": [[0, 0], [1, 1]]},
      {"path": "title", "property": "sizeDelta.y", "keys": [[0, 10], [1, 30]]}]}]})",
                                   box);
  ASSERT_NE(show, nullptr);
  GameObject* root = GameObject::CreateWithTransform<eng::RectTransform>("SCBar");
  auto* group = root->AddComponent<eng::CanvasGroup>();
  GameObject* title = GameObject::CreateWithTransform<eng::RectTransform>("title");
  title->GetTransform()->SetParent(root->GetTransform(), false);
  auto* image = title->AddComponent<eng::Image>();
  auto* anim = root->AddComponent<Animator>();
  anim->SetController(show);
  // An empty log at the end shows that each of the four curves found something to take its
  // property.
  eng::LogCapture log(eng::LogLevel::Warning);
  anim->Play("SCBar_show", 0, 0.0f);
  anim->Update(0.25f);
  EXPECT_NEAR(group->GetAlpha(), 0.25f, 1e-5);
  // The casts hold only because both objects were created with a RectTransform. At a quarter of
  // the way x is 300 - 75 = 225, and the title's height is 10 + 5 = 15.
  EXPECT_NEAR(static_cast<eng::RectTransform*>(root->GetTransform())->GetAnchoredPosition().x, 225.0f, 1e-3);
  EXPECT_NEAR(image->GetColor().a, 0.25f, 1e-5);
  EXPECT_NEAR(static_cast<eng::RectTransform*>(title->GetTransform())->GetSizeDelta().y, 15.0f, 1e-3);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorTest, WithoutControllerOrRendererNothingBreaks) {
  auto* go = GameObject::Create("bare");
  auto* anim = go->AddComponent<Animator>();
  anim->Play("idle");
  anim->Update(0.1f);
  EXPECT_EQ(anim->GetCurrentStateName(), "");
  anim->SetController(plane);  // no sprite renderer: the clock still runs
  anim->Update(0.1f);
  // Only the second 0.1 s counts, 0.1 / 0.4 = 0.25. Time passed before there was a controller is
  // not made up.
  EXPECT_NEAR(anim->GetCurrentNormalizedTime(), 0.25, 1e-6);
  engine.Frame();
}

TEST_F(AnimatorTest, SpriteAnimationPlaysOnceOrLoops) {
  auto* go = GameObject::Create("flash");
  auto* sr = go->AddComponent<SpriteRenderer>();
  auto clip = std::make_shared<eng::SpriteAnimationClip>();
  clip->frames = {box.Get("a"), box.Get("b"), box.Get("c")};
  clip->frameRate = 20;
  clip->loop = false;
  auto* sa = go->AddComponent<eng::SpriteAnimation>();
  sa->SetClip(clip);
  sa->Play();
  EXPECT_EQ(sr->GetSprite()->Name(), "a");  // shown at once
  engine.Frames(3);                         // 0.05 s
  EXPECT_EQ(sr->GetSprite()->Name(), "b");
  // 13 frames in total are 0.217 s, beyond the clip's 0.15 s, so it rests on its last frame and
  // reports that it has stopped.
  engine.Frames(10);
  EXPECT_EQ(sr->GetSprite()->Name(), "c");
  EXPECT_FALSE(sa->IsPlaying());

  // The component shares this clip, so the changed flag takes effect without another SetClip.
  clip->loop = true;
  sa->Play();
  engine.Frames(9);  // 0.15 s: round once
  EXPECT_EQ(sr->GetSprite()->Name(), "a");
  EXPECT_TRUE(sa->IsPlaying());
}

TEST_F(AnimatorTest, TemplatesCarryAnimatorsWithTheirFields) {
  std::string error;
  auto doc = eng::Json::parse(R"({"root": {"name": "enemy", "components": [
      {"type": "Animator", "fields": {"speed": 2, "updateMode": 1, "keepStateOnDisable": true}},
      {"type": "ParticleSystem", "fields": {"settings": {"rateOverTime": 0, "startColor": [{"r": 1, "g": 0, "b": 0}, {"r": 0, "g": 0, "b": 1}]}}}]}})");
  auto tpl = eng::ObjectTemplate::FromJson(doc, "Prefabs/test_enemy", &error);
  ASSERT_NE(tpl, nullptr) << error;
  GameObject* go = tpl->Instantiate();
  auto* anim = go->GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  EXPECT_FLOAT_EQ(anim->GetSpeed(), 2.0f);
  // The template stores the mode as a number, and 1 has to arrive as unscaled time.
  EXPECT_EQ(anim->GetUpdateMode(), eng::AnimatorUpdateMode::UnscaledTime);
  EXPECT_TRUE(anim->GetKeepStateOnDisable());
}

}  // namespace
