#include "core/touch_detector.h"

#include <gtest/gtest.h>

#include "engine/app.h"
#include "engine/input.h"
#include "engine/testing.h"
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
    detector->onTouchBegin.Add([this](const TouchInfo& i) { log.push_back("begin"), infos.push_back(i); });
    detector->onTouchStay.Add(
        [this](const TouchInfo& i) { log.push_back(i.isMoved ? "stay moved" : "stay"), infos.push_back(i); });
    detector->onTouchEnd.Add([this](const TouchInfo& i) { log.push_back("end"), infos.push_back(i); });
  }
  // One engine frame; it takes the queued touch events.
  void Step() { engine.Frame(); }
  // A button over the whole screen.
  void CoverScreenWithUi() {
    eng::GameObject* c = eng::GameObject::CreateWithTransform<eng::RectTransform>("Canvas");
    c->AddComponent<eng::Canvas>();
    c->AddComponent<eng::GraphicRaycaster>();
    eng::GameObject* es = eng::GameObject::Create("EventSystem");
    es->AddComponent<eng::EventSystem>();
    es->AddComponent<eng::StandaloneInputModule>();
    eng::GameObject* b = eng::GameObject::CreateWithTransform<eng::RectTransform>("Button");
    auto* rt = static_cast<eng::RectTransform*>(b->GetTransform());
    rt->SetParent(c->GetTransform(), false);
    rt->StretchToParent();
    b->AddComponent<eng::Image>();
    b->AddComponent<eng::Button>();
    engine.Frame();
  }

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
  Step();
  ASSERT_EQ(log, (std::vector<std::string>{"begin", "end"}));
  EXPECT_TRUE(infos[0].isFirstPoint);
  EXPECT_NEAR(infos[0].firstPoint.x, 100, 1e-3);
  EXPECT_NEAR(infos[0].firstPoint.y, 200, 1e-3);
  EXPECT_FALSE(detector->IsTracking());
  TouchInfo none;
  EXPECT_FALSE(detector->GetTouchInfo(none));
  EXPECT_EQ(none.currentPoint, eng::Vec2(0, 0));
}

TEST_F(TouchDetectorTest, StayReportsMovementPastTheThreshold) {
  const int f = input.TouchDown({100, 200});
  Step();
  Step();                              // held still
  input.TouchMove(f, {100.01f, 200});  // 0.0001 squared: not a move
  Step();
  input.TouchMove(f, {130, 180});
  Step();
  TouchInfo now;
  ASSERT_TRUE(detector->GetTouchInfo(now));
  EXPECT_NEAR(now.currentPoint.x, 130, 1e-3);
  EXPECT_NEAR(now.currentPoint.y, 180, 1e-3);
  EXPECT_NEAR(now.firstPoint.y, 200, 1e-3);
  EXPECT_NEAR(now.previousPoint.x, 100.01f, 1e-3);
  input.TouchUp(f);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "stay", "stay", "stay moved", "end"}));
}

TEST_F(TouchDetectorTest, ATouchBegunOnTheUiIsNeverTakenUnlessAsked) {
  CoverScreenWithUi();
  int f = input.TouchDown({100, 200});
  Step();
  input.TouchMove(f, {300, 400});
  Step();
  input.TouchUp(f);
  Step();
  EXPECT_TRUE(log.empty());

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
  detector->SetEnabled(false);
  EXPECT_FALSE(detector->IsTracking());

  TouchDetector* made = TouchDetector::Create();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(TouchDetector::Create(), made);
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
    auto* s = eng::GameObject::Create("s")->AddComponent<qv::ScreenAdaptScaler>();
    s->designWidth = c.w;
    s->designHeight = c.h;
    engine.Frame();  // applied when it starts
    EXPECT_FLOAT_EQ(s->GetTransform()->GetLocalScale().x, c.scale) << c.w << ":" << c.h;
    EXPECT_FLOAT_EQ(s->GetTransform()->GetLocalScale().z, c.scale);
  }
}

}  // namespace
