// Loading screens: which fades run on real time and which on scaled time,
// the in-play overlay shown again in the middle of its fade, the play
// panel's dialog slot and the frame-rate label.

#include "presentation/loading_panels.h"

#include <gtest/gtest.h>

#include "presentation/fps_counter.h"
#include "presentation/panel_play.h"
#include "tests/presentation/ui_fixture.h"

namespace qv {
namespace {

using LoadingPanelsTest = testing::UIRootTest;

TEST_F(LoadingPanelsTest, LoadingPanelFadesOverAPausedGameTheStartupPanelDoesNot) {
  mgr->ShowPanel<Panel_Loading>();
  mgr->ShowPanel<Panel_StartupLoading>();
  ASSERT_TRUE(ui.loading->IsShowing());
  ASSERT_FLOAT_EQ(ui.loading->canvasGroup->alpha, 1.0f);
  // Both panels are hidden with scaled time stopped, so the one that fades is on real time and the
  // one that stays opaque is on scaled time.
  eng::Time::SetTimeScale(0.0f);
  mgr->HidePanel<Panel_Loading>();
  mgr->HidePanel<Panel_StartupLoading>();
  Seconds(0.5);
  const float half = ui.loading->canvasGroup->alpha;
  EXPECT_GT(half, 0.0f);
  EXPECT_LT(half, 0.5f) << "the default ease runs ahead of a straight line";
  Seconds(0.55);
  EXPECT_FALSE(ui.loading->IsShowing()) << "gone after 1 s of real time";
  EXPECT_FLOAT_EQ(ui.startupLoading->canvasGroup->alpha, 1.0f) << "the start-up fade waits for scaled time";
  EXPECT_TRUE(ui.startupLoading->IsShowing());
  eng::Time::SetTimeScale(1.0f);
  Seconds(1.05);
  EXPECT_FALSE(ui.startupLoading->IsShowing());

  // Shown again in the middle of a fade: it stays up.
  mgr->ShowPanel<Panel_Loading>();
  // The hide is undone after 0.5 s, and the wait that follows runs past the moment the 1 s fade
  // would have ended. A fade left running would have hidden the panel by then.
  mgr->HidePanel<Panel_Loading>();
  Seconds(0.5);
  mgr->ShowPanel<Panel_Loading>();
  Seconds(1.0);
  EXPECT_TRUE(ui.loading->IsShowing());
  EXPECT_FLOAT_EQ(ui.loading->canvasGroup->alpha, 1.0f);
}

TEST_F(LoadingPanelsTest, StartupPanelFadesOutAndLeavesTheManager) {
  mgr->ShowPanel<Panel_StartupLoading>();
  ui.startupLoading->FadeOutAndDestroy();
  Seconds(1.1);
  EXPECT_EQ(mgr->GetPanel<Panel_StartupLoading>(), nullptr);
  // Once destroyed, the panel is not made again: asking to show it gives null.
  EXPECT_EQ(mgr->ShowPanel<Panel_StartupLoading>(), nullptr);
}

TEST_F(LoadingPanelsTest, PlayLoadingShownDuringItsFadeStaysOpaque) {
  auto* go = eng::GameObject::Create("PlayLoading");
  auto* overlay = go->AddComponent<PlayLoading>();
  overlay->canvasGroup = go->AddComponent<eng::CanvasGroup>();
  eng::Time::SetTimeScale(0.0f);
  overlay->FadeOut();
  // Half of the 0.5 s fade. The 1 s wait after Show outlasts the other half, so a fade still
  // running would switch the object off.
  Seconds(0.25);
  EXPECT_LT(overlay->canvasGroup->alpha, 1.0f);
  overlay->Show();
  Seconds(1.0);
  EXPECT_TRUE(go->ActiveSelf());
  EXPECT_FLOAT_EQ(overlay->canvasGroup->alpha, 1.0f);

  // A second fade must run its full course after the interrupted one, and clear its fading flag at
  // the end.
  overlay->FadeOut();
  Seconds(0.55);
  EXPECT_FALSE(go->ActiveSelf()) << "0.5 s of real time";
  EXPECT_FALSE(overlay->IsFading());
}

// Is both a component, so it can be added to the panel's object, and a step target, so the panel
// can call it.
class CountingDialog : public eng::Behaviour, public DialogStepTarget {
 public:
  int steps = 0;
  void OnStageStep() override { ++steps; }
};

TEST_F(LoadingPanelsTest, PlayPanelForwardsDialogStepsOnceADialogIsSet) {
  auto* go = eng::GameObject::Create("Panel_Play");
  auto* panel = go->AddComponent<Panel_Play>();
  EXPECT_EQ(Panel_Play::GetInstance(), panel);
  // Must do nothing, as no target is set. It also adds nothing to the count of 2 expected below.
  panel->TickDialog();  // no dialog yet
  auto* dialog = go->AddComponent<CountingDialog>();
  panel->dialogController = dialog;
  panel->TickDialog();
  panel->TickDialog();
  EXPECT_EQ(dialog->steps, 2);
  // The object is destroyed within the call, so the instance must be cleared without a frame being
  // run.
  eng::DestroyImmediate(go);
  EXPECT_EQ(Panel_Play::GetInstance(), nullptr);
}

TEST_F(LoadingPanelsTest, FrameRateLabelWritesOnlyWhenTheWholeValueChanges) {
  auto* label = eng::GameObject::CreateWithTransform<eng::RectTransform>("fps");
  auto* text = label->AddComponent<eng::Text>();
  label->AddComponent<FPSLabel>();
  engine.Frames(5);
  EXPECT_EQ(text->GetText(), "") << "no counter: the text keeps what it showed";
  eng::GameObject::Create("FPSCounter")->AddComponent<FPSCounter>();
  // Gives the counter over a second of frames to measure before its value is read.
  Seconds(1.2);
  EXPECT_EQ(text->GetText(), "60");
  // Replaces the label's text behind its back. The rate is still 60, so a label that wrote on each
  // update would put "60" back over the mark.
  text->SetText("marked");
  Seconds(1.0);
  EXPECT_EQ(text->GetText(), "marked") << "the same whole value is not written again";
}

}  // namespace
}  // namespace qv
