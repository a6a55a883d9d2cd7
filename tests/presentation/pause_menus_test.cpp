// The in-game menus over a paused game: slide-in and the input it refuses,
// which buttons show, resume, continue, the confirmation box with its
// answers, cancel, the replay-save step, and closes that must leave nothing
// busy or pending.

#include <gtest/gtest.h>

#include "engine/log.h"
#include "tests/presentation/ui_fixture.h"

namespace qv {
namespace {

// Only showing and hiding are implemented. The test calls the inherited onSaved and onCancel
// itself, in place of a player's answer.
class StandInReplaySave : public ReplaySavePanelBase {
 public:
  void Show() override { GetGameObject()->SetActive(true); }
  void Hide() override { GetGameObject()->SetActive(false); }

 protected:
  void OnInit() override {}
};

class PauseMenusTest : public testing::UIRootTest {
 protected:
  void SetUp() override {
    // The base fixture has to run first, because it provides the manager and the HUD that the next
    // lines use.
    UIRootTest::SetUp();
    ShowHud();
    // Scaled time stands still at 0, so every slide and blink below can end only if it runs on
    // unscaled time.
    eng::Time::SetTimeScale(0.0f);  // menus open over a paused game
    // The handlers count calls instead of acting. They capture the fixture, so they may be called
    // only while it lives.
    HudLinks::restartGame.Add([this] { ++restarts; });
    HudLinks::returnToTitle.Add([this] { ++toTitle; });
    HudLinks::continueGame.Add([this] { ++continues; });
  }
  void Record(bool on) { GameContext::isRecordingReplay = on; }
  // The event goes straight to the selected object, so what cancel does depends on the selection
  // at that moment.
  void Cancel() {
    eng::BaseEventData data(mgr->GetEventSystem());
    eng::ExecuteEvents::Execute<eng::ICancelHandler>(Selected(), data, &eng::ICancelHandler::OnCancel);
  }
  // Seconds until the HUD accepts input again, in 1/60 s frames.
  double SecondsBusy() {
    int frames = 0;
    // The cap of 600 frames turns a HUD that never frees its input into a result of 10 seconds
    // instead of an endless loop. If input is accepted already, the result is 0.
    while (!hud->AcceptsInput() && frames < 600) {
      engine.Frame();
      ++frames;
    }
    return frames / 60.0;
  }
  int VisibleButtons(PauseMenuCtrlBase* menu) {
    int n = 0;
    for (const auto& b : menu->Buttons()) n += PauseMenuCtrlBase::IsButtonVisible(b.Get()) ? 1 : 0;
    return n;
  }

  int restarts = 0, toTitle = 0, continues = 0;
};

TEST_F(PauseMenusTest, SlideInRefusesInputForItsLengthThenSelectsTheFirstButtonSilently) {
  InputSettings::inputSource = InputSourceType::Keyboard;  // where selection would sound and shake
  Record(true);
  hud->OpenPauseMenu(true, true);
  EXPECT_EQ(VisibleButtons(hud->pauseMenu.Get()), 4);
  EXPECT_FALSE(hud->AcceptsInput());
  EXPECT_FALSE(mgr->CurrentPanelAcceptsInput());
  // Four buttons take 0.7 s, and three take 0.6 s in the next test. The tolerance is one and a
  // half frames, as the measurement counts whole frames.
  EXPECT_NEAR(SecondsBusy(), 0.7, 1.5 / 60.0);
  EXPECT_EQ(SelectedName(), "btn_UnPause");
  // The menu made this selection itself, so it is silent even on the keyboard scheme.
  EXPECT_EQ(SoundCount("se_select00"), 0);
  EXPECT_FALSE(hud->pauseMenu->FindButton("btn_UnPause")->IsShaking());
  auto* title = static_cast<eng::RectTransform*>(hud->pauseMenu->img_title->GetTransform());
  // Title and buttons must land exactly on offset 0, so a slide that stops a step short is
  // noticed.
  EXPECT_FLOAT_EQ(title->GetAnchoredPosition().x, 0.0f);
  for (const auto& b : hud->pauseMenu->Buttons())
    EXPECT_EQ(b->GetRectTransform()->GetAnchoredPosition(), eng::Vec2(0.0f)) << b->GetGameObject()->GetName();

  // Moving on by hand sounds and shakes on the keyboard scheme.
  hud->pauseMenu->SelectButtonByName("btn_restart", true);
  // The count was 0 before, so this one sound belongs to the selection made by name.
  EXPECT_EQ(SoundCount("se_select00"), 1);
  EXPECT_TRUE(hud->pauseMenu->FindButton("btn_restart")->IsShaking());
}

TEST_F(PauseMenusTest, ExtraEndOpeningShowsNeitherTitleNorResume) {
  Record(true);
  hud->OpenPauseMenuWithoutResume();
  EXPECT_FALSE(hud->pauseMenu->img_title->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(PauseMenuCtrlBase::IsButtonVisible(hud->pauseMenu->FindButton("btn_UnPause")));
  EXPECT_NEAR(SecondsBusy(), 0.6, 1.5 / 60.0) << "three buttons";
  // With resume hidden, the first button that is still visible takes the selection.
  EXPECT_EQ(SelectedName(), "btn_restart");
}

TEST_F(PauseMenusTest, SaveReplayButtonShowsOnlyWhileRecording) {
  PauseMenuCtrlBase* menus[] = {hud->pauseMenu.Get(), hud->pauseMenu_DeadAndContinuePlay.Get(),
                                hud->pauseMenu_ToBeContinue.Get()};
  // The same menus are opened in both passes, so visibility has to be decided anew at each opening
  // and not once at creation.
  for (bool recording : {false, true}) {
    Record(recording);
    hud->OpenPauseMenu(true, true);
    hud->OpenContinueMenu();
    hud->OpenToBeContinueMenu();
    for (PauseMenuCtrlBase* menu : menus) {
      EXPECT_EQ(PauseMenuCtrlBase::IsButtonVisible(menu->FindButton("btn_SaveReplayAndReturnToTitle")), recording)
          << menu->GetGameObject()->GetName() << " recording " << recording;
      // Closing here makes the next pass a real opening for each menu.
      menu->Close();
    }
  }
}

TEST_F(PauseMenusTest, ResumeActsAfterTheBlinkAndResumesTime) {
  hud->OpenPauseMenu(true, true);
  SecondsBusy();
  Seconds(0.25);  // past the tap guard
  Click(hud->pauseMenu.Get(), "btn_UnPause");
  EXPECT_EQ(SoundCount("se_ok00"), 1);
  // Input stays refused for the whole blink, and only then does the resume act, so the checks
  // below need this wait.
  EXPECT_NEAR(SecondsBusy(), 0.46, 1.5 / 60.0);
  EXPECT_FALSE(hud->pauseMenu->IsOpen());
  EXPECT_FALSE(GameContext::isPaused);
  EXPECT_EQ(Selected(), nullptr);
}

TEST_F(PauseMenusTest, ContinueMenuHidesContinueDuringAReplayAndContinuesTheRun) {
  GameContext::isReplay = true;
  hud->OpenContinueMenu();
  EXPECT_FALSE(PauseMenuCtrlBase::IsButtonVisible(hud->pauseMenu_DeadAndContinuePlay->FindButton("btn_continuePlay")));
  // The menu is closed and reopened because the replay flag is read when it opens.
  hud->pauseMenu_DeadAndContinuePlay->Close();
  GameContext::isReplay = false;
  hud->OpenContinueMenu();
  SecondsBusy();
  EXPECT_EQ(SelectedName(), "btn_continuePlay");
  Seconds(0.25);
  Click(hud->pauseMenu_DeadAndContinuePlay.Get(), "btn_continuePlay");
  // Half a second covers the 0.46 s blink that precedes the action.
  Seconds(0.5);
  EXPECT_EQ(continues, 1);
  EXPECT_FALSE(GameContext::isPaused);
}

TEST_F(PauseMenusTest, YesActsAfterTheBlinkNoReselectsTheAskingButton) {
  hud->OpenPauseMenu(true, true);
  SecondsBusy();
  Seconds(0.25);
  PauseMenu_ConfirmMenu* box = hud->pauseMenu->confirmMenu.Get();
  Click(hud->pauseMenu.Get(), "btn_restart");
  EXPECT_TRUE(box->IsOpen());
  EXPECT_NEAR(SecondsBusy(), 0.2, 1.5 / 60.0) << "the box slides in";
  EXPECT_EQ(SelectedName(), "btn_yes");
  auto* boxRoot = box->btnRoot.Get();
  // World positions are compared, because the box and the button sit under different parents.
  EXPECT_NEAR(boxRoot->GetPosition().y, hud->pauseMenu->FindButton("btn_restart")->GetTransform()->GetPosition().y,
              1e-3f)
      << "beside the clicked button";

  // No: the box slides out and the asking button is selected without a sound.
  InputSettings::inputSource = InputSourceType::Keyboard;
  ASSERT_EQ(SelectedName(), "btn_yes");
  MenuButton* no = nullptr;
  std::vector<MenuButton*> boxButtons;
  // The second argument includes inactive objects. The list is used again after the box has closed
  // and reopened, which relies on the box keeping its buttons.
  box->GetGameObject()->GetComponentsInChildren(boxButtons, true);
  for (MenuButton* b : boxButtons)
    if (b->GetGameObject()->GetName() == "btn_no") no = b;
  ASSERT_NE(no, nullptr);
  no->GetButton()->onClick.Invoke();
  EXPECT_EQ(SoundCount("se_cancel00"), 1);
  EXPECT_NEAR(SecondsBusy(), 0.2, 1.5 / 60.0);
  EXPECT_FALSE(box->IsOpen());
  EXPECT_EQ(SelectedName(), "btn_restart");
  // Reselecting the asking button would sound on the keyboard scheme if it were treated as a move
  // by the player.
  EXPECT_EQ(SoundCount("se_select00"), 0);
  EXPECT_EQ(restarts, 0);

  // Yes: the action 0.46 s after the click, input refused meanwhile.
  Seconds(0.25);
  // A different button asks this time, so the answer has to run the action of the latest question
  // and not that of the restart button.
  Click(hud->pauseMenu.Get(), "btn_returnToTitle");
  SecondsBusy();
  Seconds(0.25);
  MenuButton* yes = nullptr;
  for (MenuButton* b : boxButtons)
    if (b->GetGameObject()->GetName() == "btn_yes") yes = b;
  yes->GetButton()->onClick.Invoke();
  // The two waits bracket the 0.46 s blink: at 0.43 s nothing has happened yet, at 0.48 s the
  // action has run.
  Seconds(0.43);
  EXPECT_EQ(toTitle, 0);
  EXPECT_FALSE(hud->AcceptsInput());
  Seconds(0.05);
  EXPECT_EQ(toTitle, 1);
  EXPECT_FALSE(hud->pauseMenu->IsOpen());
  EXPECT_TRUE(hud->AcceptsInput());
}

TEST_F(PauseMenusTest, CancelDoesNothingInAMenuAndClosesTheBoxAsNo) {
  hud->OpenPauseMenu(true, true);
  SecondsBusy();
  Cancel();
  // This is longer than a blink, so a cancel mistaken for a click on resume would have closed the
  // menu by now.
  Seconds(0.5);
  EXPECT_TRUE(hud->pauseMenu->IsOpen());
  EXPECT_EQ(SelectedName(), "btn_UnPause");
  EXPECT_EQ(SoundCount("se_cancel00"), 0);

  Seconds(0.25);
  Click(hud->pauseMenu.Get(), "btn_returnToTitle");
  SecondsBusy();
  // With the box open the selection is inside it, so the same event now counts as its no: one
  // cancel sound, a slide out, and the asking button selected again.
  Cancel();
  EXPECT_EQ(SoundCount("se_cancel00"), 1);
  SecondsBusy();
  EXPECT_FALSE(hud->pauseMenu->confirmMenu->IsOpen());
  EXPECT_EQ(SelectedName(), "btn_returnToTitle");
  EXPECT_EQ(toTitle, 0);
}

TEST_F(PauseMenusTest, ClosingWithTheBoxOpenRunsNeitherAnswer) {
  hud->OpenPauseMenu(true, true);
  SecondsBusy();
  Seconds(0.25);
  Click(hud->pauseMenu.Get(), "btn_restart");
  SecondsBusy();
  Seconds(0.25);
  std::vector<MenuButton*> boxButtons;
  hud->pauseMenu->confirmMenu->GetGameObject()->GetComponentsInChildren(boxButtons, true);
  for (MenuButton* b : boxButtons)
    if (b->GetGameObject()->GetName() == "btn_yes") b->GetButton()->onClick.Invoke();
  Seconds(0.1);  // in the middle of the yes blink
  // Hiding the whole panel closes the menu and its box together, while the yes action is still
  // waiting for its blink.
  mgr->HidePanel<Panel_PlayUI>();
  // Far beyond the 0.46 s of the blink, so a leftover action would show in the counter.
  Seconds(1.0);
  EXPECT_EQ(restarts, 0);
  EXPECT_FALSE(hud->pauseMenu->confirmMenu->IsOpen());
  EXPECT_TRUE(hud->AcceptsInput()) << "the dropped blink leaves nothing busy";
  EXPECT_EQ(SelectedName(), "");
}

TEST_F(PauseMenusTest, CloseStopsTheSlideInAndABlinkWithoutLeavingInputRefused) {
  eng::GameObject* mask = ui.topMask->maskObj.Get();
  hud->OpenPauseMenu(true, true);
  // One frame is needed for the mask to follow the gate.
  engine.Frame();
  EXPECT_TRUE(mask->ActiveSelf()) << "the touch scheme's mask covers the sliding menu";
  // This falls inside the slide, which takes at least 0.6 s in the tests above.
  Seconds(0.3);
  hud->pauseMenu->Close();
  Seconds(1.0);
  EXPECT_TRUE(hud->AcceptsInput());
  EXPECT_EQ(Selected(), nullptr) << "a late end of the slide selects nothing in a closed menu";
  EXPECT_FALSE(mask->ActiveSelf()) << "the on-screen pause button is reachable again";

  hud->OpenPauseMenu(true, true);
  SecondsBusy();
  Seconds(0.25);
  Click(hud->pauseMenu.Get(), "btn_UnPause");
  // The blink lasts 0.46 s, so the resume is still pending when the panel is hidden.
  Seconds(0.2);
  mgr->HidePanel<Panel_PlayUI>();
  Seconds(1.0);
  EXPECT_TRUE(hud->AcceptsInput());
  EXPECT_TRUE(GameContext::isPaused) << "the dropped resume did not run";
  EXPECT_FALSE(mask->ActiveSelf());
}

TEST_F(PauseMenusTest, SaveReplayWithoutAPanelActsAsItsCancel) {
  Record(true);
  hud->OpenPauseMenu(true, true);
  SecondsBusy();
  Seconds(0.25);
  eng::LogCapture log(eng::LogLevel::Warning);
  Click(hud->pauseMenu.Get(), "btn_SaveReplayAndReturnToTitle");
  Seconds(0.5);
  EXPECT_TRUE(log.Contains("replay-save panel"));
  // With no panel registered to show, the step ends like a cancelled save: the HUD stays current,
  // the menu stays open and the button is selected again.
  EXPECT_EQ(mgr->GetCurrentPanel(), hud);
  EXPECT_EQ(SelectedName(), "btn_SaveReplayAndReturnToTitle");
  EXPECT_TRUE(hud->AcceptsInput());
  EXPECT_TRUE(hud->pauseMenu->IsOpen());
}

TEST_F(PauseMenusTest, SaveReplayPanelCancelComesBackSavingReturnsToTitle) {
  auto* go = eng::GameObject::Create("Qvn_Panel_ReplaySave");
  go->GetTransform()->SetParent(ui.saveLayer->GetTransform());
  // The object is made inactive before the component is added, so the panel does not start out
  // showing.
  go->SetActive(false);
  auto* save = go->AddComponent<StandInReplaySave>();
  // The manager started before this panel existed, so its own registration pass missed it and the
  // panel has to be registered by hand.
  mgr->RegisterPanel(save);
  Record(true);

  hud->OpenPauseMenu(true, true);
  SecondsBusy();
  Seconds(0.25);
  Click(hud->pauseMenu.Get(), "btn_SaveReplayAndReturnToTitle");
  Seconds(0.5);
  EXPECT_EQ(mgr->GetCurrentPanel(), save);
  EXPECT_TRUE(save->IsShowing());
  EXPECT_TRUE(hud->pauseMenu->IsOpen()) << "the menu waits behind the save panel";
  // The assertion ends the test before an unset callback could be called.
  ASSERT_TRUE(save->onCancel);
  save->onCancel();
  EXPECT_EQ(mgr->GetCurrentPanel(), hud);
  EXPECT_EQ(SelectedName(), "btn_SaveReplayAndReturnToTitle");

  Seconds(0.25);
  // The same button works a second time, so a cancelled save must leave the menu fully usable.
  Click(hud->pauseMenu.Get(), "btn_SaveReplayAndReturnToTitle");
  Seconds(0.5);
  ASSERT_TRUE(save->onSaved);
  save->onSaved();
  // Saving also drops the cancel callback, so a late cancel cannot bring the closed menu back.
  EXPECT_FALSE(save->onCancel);
  EXPECT_FALSE(save->IsShowing());
  EXPECT_FALSE(hud->pauseMenu->IsOpen());
  // Saving goes to the title without the confirmation box. The total of 1 also shows that the
  // earlier cancel did not.
  EXPECT_EQ(toTitle, 1);
}

}  // namespace
}  // namespace qv
