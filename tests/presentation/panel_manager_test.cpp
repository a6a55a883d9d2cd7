// The panel manager: registration by exact class, the current panel through
// show, hide, focus and destroy, the input gate and its mask, and canvas
// sizes that never divide by zero.

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "presentation/loading_panels.h"
#include "tests/presentation/ui_fixture.h"

namespace qv {
namespace {

using testing::UIRootTest;

// Records what the manager's current panel was when its Show and Hide ran.
class ProbePanel : public BasePanel {
 public:
  int inits = 0;
  // A test flips this to shut or reopen the input gate without running an animation.
  bool accepts = true;
  BasePanel* currentAtShow = nullptr;
  BasePanel* currentAtHide = nullptr;
  // Holds the completion the manager passed to HideThen. The hide stays unfinished until a test
  // calls it.
  std::function<void()> pendingHide;
  // Both overrides read the current panel before they change activation, and they use PeekInstance
  // without a null check, so this panel may be shown or hidden only while a manager exists.
  void Show() override {
    currentAtShow = UIMgr::PeekInstance()->GetCurrentPanel();
    GetGameObject()->SetActive(true);
  }
  void Hide() override {
    currentAtHide = UIMgr::PeekInstance()->GetCurrentPanel();
    GetGameObject()->SetActive(false);
  }
  // Completes later, as a panel with a closing animation does.
  void HideThen(std::function<void()> action) override { pendingHide = std::move(action); }
  bool AcceptsInput() const override { return accepts; }

 protected:
  void OnInit() override { ++inits; }
};
// Adds only a distinct class, which gives it a registration of its own while it is still a
// ProbePanel by inheritance.
class OtherPanel : public ProbePanel {};

class PanelManagerTest : public ::testing::Test {
 protected:
  // The manager's type state and the run state are static and would carry over between tests, so
  // both are reset before and after each one.
  void SetUp() override {
    testing::ResetRunState();
    UIMgr::ResetTypeForTesting();
  }
  void TearDown() override {
    UIMgr::ResetTypeForTesting();
    testing::ResetRunState();
  }
  // The parent and the active flag are set before AddComponent, because the new component acts on
  // them at once: on an active object OnInit runs right there, on an inactive one it waits for the
  // manager.
  template <typename P>
  P* AddPanel(eng::GameObject* root, const char* name, bool active) {
    auto* go = eng::GameObject::Create(name);
    go->GetTransform()->SetParent(root->GetTransform());
    go->SetActive(active);
    return go->AddComponent<P>();
  }

  // As a fixture member it is built before SetUp and destroyed after TearDown, so both resets run
  // with the engine scope alive.
  eng::EngineTestScope engine;
};

TEST_F(PanelManagerTest, PanelsInitOnceAndRegisterUnderTheirExactClass) {
  auto* root = eng::GameObject::Create("UI Root");
  auto* active = AddPanel<ProbePanel>(root, "active", true);
  auto* inactive = AddPanel<OtherPanel>(root, "inactive", false);
  EXPECT_EQ(active->inits, 1) << "an active panel initialises at its creation";
  EXPECT_EQ(inactive->inits, 0);
  // Adding the manager registers the panels already below the root, inactive ones included, and
  // initialises those that have not been initialised yet.
  auto* mgr = root->AddComponent<UIMgr>();
  EXPECT_EQ(active->inits, 1) << "not a second time at the manager's start";
  EXPECT_EQ(inactive->inits, 1);
  // Activation is another moment at which OnInit could run, so the count must stay at 1 here too.
  inactive->GetGameObject()->SetActive(true);
  EXPECT_EQ(inactive->inits, 1);

  EXPECT_EQ(mgr->GetPanel<ProbePanel>(), active) << "a derived class does not answer for its base";
  EXPECT_EQ(mgr->GetPanel<OtherPanel>(), inactive);
  EXPECT_EQ(mgr->GetPanel<Panel_Loading>(), nullptr);
  // An unregistered class gives null from both calls, so callers have to check the result of
  // ShowPanel.
  EXPECT_EQ(mgr->ShowPanel<Panel_Loading>(), nullptr);
  // Only non-null is asked for, since both panels are ProbePanels and either one would do.
  EXPECT_NE(mgr->FindPanelOf<ProbePanel>(), nullptr);
  EXPECT_EQ(mgr->FindPanelOf<Panel_Loading>(), nullptr);
}

TEST_F(PanelManagerTest, ASecondPanelOfOneClassIsLoggedAndTheFirstStays) {
  auto* root = eng::GameObject::Create("UI Root");
  auto* first = AddPanel<ProbePanel>(root, "first", false);
  auto* second = AddPanel<ProbePanel>(root, "second", false);
  // The capture has to start before the manager is added, because the duplicate is reported during
  // registration.
  eng::LogCapture log(eng::LogLevel::Warning);
  auto* mgr = root->AddComponent<UIMgr>();
  EXPECT_EQ(mgr->GetPanel<ProbePanel>(), first);
  EXPECT_TRUE(log.Contains("second")) << "the left-out panel is named";
  EXPECT_EQ(second->inits, 1) << "it is still initialised";
  // Passing the instance bypasses the lookup by class, so the manager itself has to notice that
  // this object is not the registered one.
  mgr->ShowPanel(second);
  EXPECT_FALSE(second->IsShowing()) << "an unregistered instance is not shown";
}

TEST_F(PanelManagerTest, CurrentPanelThroughShowHideFocusAndDestroy) {
  auto* root = eng::GameObject::Create("UI Root");
  auto* a = AddPanel<ProbePanel>(root, "a", false);
  auto* b = AddPanel<OtherPanel>(root, "b", false);
  AddPanel<Panel_DebugInfo>(root, "debug", false);
  auto* mgr = root->AddComponent<UIMgr>();
  ASSERT_EQ(mgr->GetCurrentPanel(), nullptr);

  mgr->ShowPanel<ProbePanel>();
  EXPECT_EQ(a->currentAtShow, a) << "the shown panel is current before its Show runs";
  EXPECT_EQ(mgr->GetCurrentPanel(), a);
  mgr->ShowPanel<Panel_DebugInfo>();
  EXPECT_EQ(mgr->GetCurrentPanel(), a) << "a panel that takes no focus leaves the current one";

  mgr->HidePanel<OtherPanel>();
  // The second panel was never shown, yet its Hide still runs, and it sees the first panel as
  // current.
  EXPECT_EQ(b->currentAtHide, a);
  EXPECT_EQ(mgr->GetCurrentPanel(), a) << "hiding a panel that is not current changes nothing";
  mgr->HidePanel<ProbePanel>();
  EXPECT_EQ(a->currentAtHide, nullptr) << "no current panel while the current one hides";
  EXPECT_EQ(mgr->GetCurrentPanel(), nullptr);

  mgr->ShowPanel<OtherPanel>();
  // ProbePanel only stores the completion, so the hide is now pending. The action may be null, and
  // the completion must still be callable below.
  mgr->HidePanelThen<OtherPanel>(nullptr);
  EXPECT_EQ(mgr->GetCurrentPanel(), b) << "current until the hide completes";
  // Focus moves away before the pending hide completes. If the completion cleared the current
  // panel without comparing, this newer focus would be lost.
  mgr->FocusPanel<ProbePanel>();
  b->pendingHide();
  EXPECT_EQ(mgr->GetCurrentPanel(), a) << "the completion clears only the panel it hid";
  // Now the panel being hidden is still current when its completion arrives, so the current panel
  // becomes null and the caller's action runs.
  mgr->FocusPanel<OtherPanel>();
  bool ran = false;
  mgr->HidePanelThen<OtherPanel>([&] { ran = true; });
  b->pendingHide();
  EXPECT_TRUE(ran);
  EXPECT_EQ(mgr->GetCurrentPanel(), nullptr);

  mgr->ShowPanel<ProbePanel>();
  // Destruction counts at once for the current panel and for ShowPanel, without waiting for the
  // frame. GetPanel is asked only after a frame has passed.
  a->DestroySelf();
  EXPECT_EQ(mgr->GetCurrentPanel(), nullptr);
  EXPECT_EQ(mgr->ShowPanel<ProbePanel>(), nullptr);
  engine.Frame();
  EXPECT_EQ(mgr->GetPanel<ProbePanel>(), nullptr);
}

TEST_F(PanelManagerTest, GateAndTopMaskFollowTheCurrentPanel) {
  auto* root = eng::GameObject::Create("UI Root");
  auto* a = AddPanel<ProbePanel>(root, "a", false);
  // The holder is not parented to the UI root, so the mask panel here is not among the manager's
  // children.
  auto* maskHolder = eng::GameObject::Create("mask holder");
  auto* mask = eng::GameObject::Create("mask");
  mask->SetActive(false);
  Panel_TopDisableInputMask* top = nullptr;
  {
    // The inner block ends the batch only after maskObj is assigned, so the component does not
    // leave the batch without its mask.
    eng::ActivationBatch batch;
    top = maskHolder->AddComponent<Panel_TopDisableInputMask>();
    top->maskObj = mask;
  }

  engine.Frame();
  EXPECT_FALSE(mask->ActiveSelf()) << "no manager: the mask stays hidden";
  auto* mgr = root->AddComponent<UIMgr>();
  EXPECT_TRUE(mgr->CurrentPanelAcceptsInput()) << "no current panel accepts";

  mgr->ShowPanel<ProbePanel>();
  // The gate asks the panel at the moment of the call, so it closes immediately. The mask is
  // compared after a frame, when its own update has run.
  a->accepts = false;
  EXPECT_FALSE(mgr->CurrentPanelAcceptsInput());
  engine.Frame();
  EXPECT_TRUE(mask->ActiveSelf()) << "the touch scheme blocks touches while input is refused";
  a->accepts = true;
  engine.Frame();
  EXPECT_FALSE(mask->ActiveSelf());

  // The keyboard scheme never touches the mask, whatever state it is in.
  InputSettings::inputSource = InputSourceType::Keyboard;
  // Both mismatches are tried: a visible mask while input is accepted, then a hidden one while it
  // is refused. Under the touch scheme a frame would have flipped each of them.
  mask->SetActive(true);
  engine.Frame();
  EXPECT_TRUE(mask->ActiveSelf());
  a->accepts = false;
  mask->SetActive(false);
  engine.Frame();
  EXPECT_FALSE(mask->ActiveSelf());
  EXPECT_FALSE(top->IsShown());
}

TEST_F(PanelManagerTest, CanvasSizesAndLengthsSurviveAZeroSizedWindow) {
  auto* root = eng::GameObject::CreateWithTransform<eng::RectTransform>("UI Root");
  auto* canvas = root->AddComponent<eng::Canvas>();
  auto* scaler = root->AddComponent<eng::CanvasScaler>();
  scaler->referenceResolution = {1080.0f, 1920.0f};
  auto* mgr = root->AddComponent<UIMgr>();
  EXPECT_EQ(mgr->rootCanvas.Get(), canvas) << "the canvas on the root when the scene sets none";

  auto& platform = static_cast<eng::HeadlessPlatform&>(*eng::Engine::GetPlatform());
  platform.SetScreenSize(540, 960);
  eng::Canvas::UpdateCanvases();
  // 540 / 1080 and 960 / 1920 are both 0.5, so the result does not depend on how the scaler weighs
  // width against height.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
  EXPECT_FLOAT_EQ(mgr->GetCanvasSize().x, 1080.0f);
  EXPECT_FLOAT_EQ(mgr->GetCanvasSize().y, 1920.0f);
  // Screen to canvas divides by the scale, 100 / 0.5 = 200, and the way back multiplies, 100 * 0.5
  // = 50.
  EXPECT_FLOAT_EQ(mgr->ScreenToCanvasLength(100.0f), 200.0f);
  EXPECT_FLOAT_EQ(mgr->CanvasToScreenLength(100.0f), 50.0f);

  platform.SetScreenSize(0, 0);  // minimised
  engine.Frame();
  eng::Canvas::UpdateCanvases();
  const eng::Vec2 size = mgr->GetCanvasSize();
  // The lower bound is 1 on each axis, which lets callers divide by the size without a check of
  // their own.
  EXPECT_GE(size.x, 1.0f);
  EXPECT_GE(size.y, 1.0f);
  // With a scale of zero the division would yield infinity, so a finite result shows that the
  // scale is guarded as well as the size.
  EXPECT_TRUE(std::isfinite(mgr->ScreenToCanvasLength(100.0f)));
  EXPECT_TRUE(std::isfinite(mgr->CanvasToScreenLength(100.0f)));

  // A camera canvas whose camera covers nothing.
  auto* camera = eng::GameObject::Create("cam")->AddComponent<eng::Camera>();
  // An empty camera rect is another way to a canvas without area, and the same lower bound has to
  // hold on this path.
  camera->SetRect({0, 0, 0, 0});
  canvas->SetRenderMode(eng::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  eng::Canvas::UpdateCanvases();
  EXPECT_GE(mgr->GetCanvasSize().x, 1.0f);
  EXPECT_GE(mgr->GetCanvasSize().y, 1.0f);
  platform.SetScreenSize(540, 960);
}

TEST_F(UIRootTest, TheBuiltRootRegistersItsPanelsAndFindsCameraAndEvents) {
  EXPECT_EQ(mgr->GetPanel<Panel_PlayUI>(), hud);
  EXPECT_EQ(mgr->GetPanel<Panel_Loading>(), ui.loading);
  EXPECT_EQ(mgr->GetPanel<Panel_StartupLoading>(), ui.startupLoading);
  EXPECT_EQ(mgr->GetPanel<Panel_DebugInfo>(), ui.debugInfo);
  EXPECT_EQ(mgr->GetUICamera(), ui.uiCamera);
  EXPECT_NE(mgr->GetEventSystem(), nullptr);
  EXPECT_FALSE(hud->IsShowing());
  EXPECT_TRUE(hud->IsInitialised()) << "panels that start hidden initialise with the manager";
}

// Clears the selection from inside its own selection, as an end-of-edit
// handler reached from a selection change would.
class ClearsOnSelect : public eng::Behaviour, public eng::ISelectHandler {
 public:
  bool sawClearing = false;
  void OnSelect(eng::BaseEventData&) override {
    UIMgr* mgr = UIMgr::PeekInstance();
    // This runs while SetSelectedGameObject is still on the stack, so the request arrives in the
    // middle of a selection change.
    mgr->ClearSelection();
    sawClearing = mgr->isClearingSelection;
  }
};

TEST_F(UIRootTest, ClearSelectionDuringASelectionChangeDoesNothing) {
  auto* go = eng::GameObject::Create("target");
  auto* probe = go->AddComponent<ClearsOnSelect>();
  eng::LogCapture log(eng::LogLevel::Warning);
  // Selecting the object calls OnSelect, which asks for a clear. That request is dropped, so the
  // object ends up selected and the clearing flag is never raised.
  mgr->GetEventSystem()->SetSelectedGameObject(go);
  EXPECT_EQ(Selected(), go);
  EXPECT_FALSE(probe->sawClearing);
  EXPECT_FALSE(log.Contains("already changing")) << "it did not even try";
  // Outside a selection change the same call does clear, and the flag is down again when it
  // returns.
  mgr->ClearSelection();
  EXPECT_EQ(Selected(), nullptr);
  EXPECT_FALSE(mgr->isClearingSelection);
}

}  // namespace
}  // namespace qv
