/*
 * Feeds scripted touches to a TouchDetector and checks the events it raises, then tests four small
 * components: ScreenAdaptScaler, PathMark, ScreenCaptureTool and TweenPlayer. The touch fixture
 * writes each event's name to one list and its touch data to another, so equal indices belong to
 * the same event. Scripted input is only queued, and the next Step runs the frame that delivers
 * it, which is why the touch tests alternate input and Step. The component tests stand outside the
 * fixture, open their own engine scope and build objects either directly or from JSON templates.
 */
#include "core/touch_detector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/core_components.h"
#include "engine/app.h"
#include "engine/input.h"
#include "engine/template.h"
#include "engine/testing.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace {

using qv::TouchDetector;
using qv::TouchInfo;

class TouchDetectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    detector = eng::GameObject::Create("touch")->AddComponent<TouchDetector>();
    // Each handler pushes to both lists in one expression, which keeps them the same length.
    detector->onTouchBegin.Add([this](const TouchInfo& i) { log.push_back("begin"), infos.push_back(i); });
    // A stay event is logged under two names, so the log alone shows whether isMoved was set.
    detector->onTouchStay.Add(
        [this](const TouchInfo& i) { log.push_back(i.isMoved ? "stay moved" : "stay"), infos.push_back(i); });
    detector->onTouchEnd.Add([this](const TouchInfo& i) { log.push_back("end"), infos.push_back(i); });
  }
  // One engine frame; it takes the queued touch events.
  void Step() { engine.Frame(); }
  // A button over the whole screen.
  void CoverScreenWithUi() {
    // A touch counts as being on the UI only if a raycast hits something: the canvas with its
    // raycaster and the event system with its input module run the test, and the Image gives the
    // button a surface to hit.
    eng::GameObject* c = eng::GameObject::CreateWithTransform<eng::RectTransform>("Canvas");
    c->AddComponent<eng::Canvas>();
    c->AddComponent<eng::GraphicRaycaster>();
    eng::GameObject* es = eng::GameObject::Create("EventSystem");
    es->AddComponent<eng::EventSystem>();
    es->AddComponent<eng::StandaloneInputModule>();
    eng::GameObject* b = eng::GameObject::CreateWithTransform<eng::RectTransform>("Button");
    auto* rt = static_cast<eng::RectTransform*>(b->GetTransform());
    rt->SetParent(c->GetTransform(), false);
    // Done after SetParent, because the stretch is relative to the parent; the button then lies
    // under whatever position a test touches.
    rt->StretchToParent();
    b->AddComponent<eng::Image>();
    b->AddComponent<eng::Button>();
    // Lets the new UI objects start and lay out before the first touch arrives.
    engine.Frame();
  }

  // Members are built in this order, so the engine exists before the scripted input reads the
  // screen size, and it is destroyed after the input.
  eng::EngineTestScope engine;
  eng::ScriptedInput input{eng::Application::ScreenWidth(), eng::Application::ScreenHeight()};
  TouchDetector* detector = nullptr;
  std::vector<std::string> log;
  std::vector<TouchInfo> infos;
};

TEST_F(TouchDetectorTest, ATapInConsecutiveFramesBeginsAndEndsOnce) {
  const int f = input.TouchDown({100, 200});
  Step();
  input.TouchUp(f);
  Step();
  // A further frame without a touch, to show that the end is not raised twice.
  Step();
  ASSERT_EQ(log, (std::vector<std::string>{"begin", "end"}));
  EXPECT_TRUE(infos[0].isFirstPoint);
  EXPECT_NEAR(infos[0].firstPoint.x, 100, 1e-3);
  EXPECT_NEAR(infos[0].firstPoint.y, 200, 1e-3);
  EXPECT_FALSE(detector->IsTracking());
  TouchInfo none;
  // With nothing tracked the query returns false and the info reads as zero.
  EXPECT_FALSE(detector->GetTouchInfo(none));
  EXPECT_EQ(none.currentPoint, eng::Vec2(0, 0));
}

TEST_F(TouchDetectorTest, StayReportsMovementPastTheThreshold) {
  const int f = input.TouchDown({100, 200});
  Step();
  Step();                              // held still
  input.TouchMove(f, {100.01f, 200});  // 0.0001 squared: not a move
  Step();
  // From (100.01, 200) this is about 29.99 across and 20 down, roughly 1299 squared, far past the
  // threshold.
  input.TouchMove(f, {130, 180});
  Step();
  TouchInfo now;
  ASSERT_TRUE(detector->GetTouchInfo(now));
  EXPECT_NEAR(now.currentPoint.x, 130, 1e-3);
  EXPECT_NEAR(now.currentPoint.y, 180, 1e-3);
  EXPECT_NEAR(now.firstPoint.y, 200, 1e-3);
  // The previous point is that of the frame before, 100.01, so a shift too small to count as a
  // move is still stored.
  EXPECT_NEAR(now.previousPoint.x, 100.01f, 1e-3);
  input.TouchUp(f);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "stay", "stay", "stay moved", "end"}));
}

TEST_F(TouchDetectorTest, ATouchBegunOnTheUiIsNeverTakenUnlessAsked) {
  CoverScreenWithUi();
  int f = input.TouchDown({100, 200});
  Step();
  // The touch was refused when it began, so neither this move nor the release may raise an event.
  input.TouchMove(f, {300, 400});
  Step();
  input.TouchUp(f);
  Step();
  EXPECT_TRUE(log.empty());

  // The same detector obeys the new flag from the next touch on, and the same tap over the button
  // now gives both events.
  detector->ignoredOnUI = false;
  f = input.TouchDown({100, 200});
  Step();
  input.TouchUp(f);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(TouchDetectorTest, DisablingStopsTrackingAndCreateMakesOneHiddenDetector) {
  input.TouchDown({10, 10});
  Step();
  ASSERT_TRUE(detector->IsTracking());
  // The finger is still down here, so the tracked touch is dropped by the disabling and not by a
  // release.
  detector->SetEnabled(false);
  EXPECT_FALSE(detector->IsTracking());

  TouchDetector* made = TouchDetector::Create();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(TouchDetector::Create(), made);
  // The fixture's detector sits on an object named "touch", so this name shows that Create made an
  // object of its own.
  EXPECT_EQ(made->GetGameObject()->GetName(), "[TouchDetector]");
  EXPECT_TRUE(made->GetGameObject()->IsHiddenInHierarchy());
  EXPECT_TRUE(made->GetGameObject()->GetScene()->IsPersistent());
}

TEST(ScreenAdaptScalerTest, NarrowerScreensScaleDown) {
  eng::EngineTestScope engine;
  const float screen = static_cast<float>(eng::Application::ScreenWidth()) / eng::Application::ScreenHeight();
  struct Case {
    int w, h;
    float scale;
  };
  // Design aspects around the screen's: wider designs shrink it by the
  // ratio, narrower ones keep 1.
  for (const Case& c :
       {Case{4, 3, screen * 3 / 4}, Case{1920, 1080, screen * 1080 / 1920}, Case{9, 21, 1.0f}, Case{1, 4, 1.0f}}) {
    // The design size must be set before the first frame, since the scale is worked out at start.
    // It is the screen aspect divided by the design aspect, capped at 1: a screen of 0.5625 with a
    // 4:3 design would give 0.5625 * 3 / 4 = 0.421875.
    auto* s = eng::GameObject::Create("s")->AddComponent<qv::ScreenAdaptScaler>();
    s->designWidth = c.w;
    s->designHeight = c.h;
    engine.Frame();  // applied when it starts
    EXPECT_FLOAT_EQ(s->GetTransform()->GetLocalScale().x, c.scale) << c.w << ":" << c.h;
    EXPECT_FLOAT_EQ(s->GetTransform()->GetLocalScale().z, c.scale);
  }
}

// ---- the small components ----

std::shared_ptr<eng::ObjectTemplate> TemplateOf(const std::string& components) {
  // The JSON names component types by string, so they have to be registered before it is parsed.
  qv::RegisterCoreComponentTypes();
  std::string error;
  auto tpl = eng::ObjectTemplate::FromJson(eng::Json::parse(R"({"root":{"name":"t","components":)" + components + "}}"),
                                           "t", &error);
  // A fatal ASSERT works only in functions returning void, so this one records the failure and
  // returns the template; a caller that dereferences it needs its own check.
  EXPECT_TRUE(tpl) << error;
  return tpl;
}

TEST(PathMarkTest, ReadsItsNodesColourAndFlagFromATemplateAndHandsOutACopy) {
  eng::EngineTestScope engine;
  auto tpl = TemplateOf(R"([{"type":"PathMark","fields":{"pathColor":[1,0.5,0,1],"isLocal":false,
                              "nodesList":[[0,0,0],[10,-20,0],[30,5,1]]}}])");
  ASSERT_TRUE(tpl);
  auto* mark = tpl->Instantiate()->GetComponent<qv::PathMark>();
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->isLocal);
  EXPECT_EQ(mark->pathColor, (eng::Color{1.0f, 0.5f, 0.0f, 1.0f}));
  std::vector<eng::Vec3> nodes = mark->GetNodes();
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[1], (eng::Vec3{10.0f, -20.0f, 0.0f}));
  EXPECT_EQ(nodes[2], (eng::Vec3{30.0f, 5.0f, 1.0f}));
  // Emptying the returned vector must leave the component's own nodes untouched.
  nodes.clear();
  EXPECT_EQ(mark->GetNodes().size(), 3u);

  // Nothing authored: cyan, local, no nodes.
  auto* plain = TemplateOf(R"([{"type":"PathMark"}])")->Instantiate()->GetComponent<qv::PathMark>();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->pathColor, (eng::Color{0.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_TRUE(plain->isLocal);
  EXPECT_TRUE(plain->GetNodes().empty());
}

TEST(ScreenCaptureToolTest, StartsWithoutARequestUntilAsked) {
  eng::EngineTestScope engine;
  auto* tool = TemplateOf(R"([{"type":"ScreenCaptureTool"}])")->Instantiate()->GetComponent<qv::ScreenCaptureTool>();
  ASSERT_NE(tool, nullptr);
  EXPECT_FALSE(tool->CaptureRequested());
  tool->RequestCapture();
  engine.Frame();
  // One frame does not use up the request; it is still pending.
  EXPECT_TRUE(tool->CaptureRequested());
}

// A tween that never ends by itself: Play stores the callback without calling it, IsPlaying is
// true while one is stored, and Kill only notes its argument, so a test can see how often and in
// which way the base class kills.
class CountingTween : public qv::TweenPlayer {
 public:
  std::vector<bool> kills;
  void Play(std::function<void()> onComplete) override { done_ = std::move(onComplete); }
  bool IsPlaying() const override { return static_cast<bool>(done_); }
  void Kill(bool complete) override { kills.push_back(complete); }

 private:
  std::function<void()> done_;
};

TEST(TweenPlayerTest, DelayCallWaitsScaledTimeOnTheComponentAndDisablingKillsToTheEnd) {
  // Each frame advances 0.25 seconds, so the one-second delay below takes four unpaused frames.
  eng::EngineTestScope engine(0.25);
  auto* tween = eng::GameObject::Create("tween")->AddComponent<CountingTween>();
  EXPECT_FALSE(tween->AutoPlay());
  int finished = 0;
  tween->Finish([&] { ++finished; });  // the base has nothing to finish: at once
  EXPECT_EQ(finished, 1);
  // A null callback must be accepted.
  tween->Finish(nullptr);

  int called = 0;
  tween->DelayCall(1.0f, [&] { ++called; });
  engine.Frames(2);
  // A pause holds the call back.
  eng::Time::SetTimeScale(0.0f);
  // Eight frames would be two seconds of unscaled time, enough to fire the call if the delay
  // ignored the time scale.
  engine.Frames(8);
  EXPECT_EQ(called, 0);
  eng::Time::SetTimeScale(1.0f);
  // Half a second was left after the first two frames; three more give 0.75 and pass the mark.
  engine.Frames(3);
  EXPECT_EQ(called, 1);
  engine.Frames(8);
  EXPECT_EQ(called, 1);

  tween->GetGameObject()->SetActive(false);
  EXPECT_EQ(tween->kills, (std::vector<bool>{true}));
  // Active again, so that only the destruction below can keep the next call from firing.
  tween->GetGameObject()->SetActive(true);

  // The routine belongs to the component: gone with it, it never calls.
  tween->DelayCall(0.5f, [&] { ++called; });
  eng::Destroy(tween);
  // Six frames are 1.5 seconds, well past the half-second delay.
  engine.Frames(6);
  EXPECT_EQ(called, 1);
}

}  // namespace
