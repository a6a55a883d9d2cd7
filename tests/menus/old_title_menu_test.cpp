// The older title set, registered beside the live title under one UI root
// and walked with the keys: only the first character confirms, practice
// offers stages 1 to 6 whatever the save holds, cancel on the column goes to
// "btn_quit" once, an Extra left in the run context starts stage 100, and the
// two working option rows stop or wrap at their ends.

#include "menus/old_title_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "data/game_settings.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/testing.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "menus/my_standalone_input_module.h"
#include "menus/title_menu.h"
#include "menus/title_panels_builder.h"
#include "menus/ui_event_helper.h"
#include "presentation/menu_widgets.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "stg/game_context_run.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"
#include "tests/menus/menu_test_support.h"

namespace qv {
namespace {

using eng::KeyCode;

// Walks a menu with simulated key presses and checks selection, sounds and the game state it
// leaves behind. SetUp clears the static state, builds both panels under one root, hides the live
// one and shows the old one. The start and quit callbacks are replaced by lambdas that only count
// calls and copy the run settings into the fixture, so a test reads the outcome from its own
// fields. Keys reach the menus only as frames run, hence the waits after each press. TearDown puts
// the shared statics back for the next test.
class OldTitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UIMgr::ResetTypeForTesting();
    UIEventHelper::Reset();
    SoundEffects::Install(&sounds);
    InputSettings::inputSource = InputSourceType::Keyboard;  // the arrows reach the menu axis
    GameContext::gameRank = GameRank::Normal;
    GameContext::startStage = 1;
    GameContext::isPracticeMode = false;
    // Deliberately not Velda, so a later Velda can only have been written by the menu when it
    // confirms.
    PlayerStatus::character = PlayerCharacter::Wenla;
    // Copies stage and character at the moment of the call, so later changes to the statics do not
    // affect the checks. The lambda holds this fixture's pointer in a static, which is why
    // TearDown must clear it before the fixture goes.
    Panel_MainMenu::startGame = [this] {
      ++starts;
      stage = GameContext::startStage;
      character = PlayerStatus::character;
    };
    Panel_MainMenu::quitApplication = [this] { ++quits; };
    eng::GameObject::Create("MenuInputLatch")->AddComponent<testing::MenuInputLatch>();
    // The panels are made inside the callback from the root passed in, because ui itself is only
    // assigned once BuildUIRoot returns.
    ui = BuildUIRoot([&](UIRoot& root) {
      InstallMenuInputModule(root);
      live = BuildTitlePanels(root.titleLayer);
      live->GetGameObject()->SetActive(false);
      old = BuildOldTitlePanels(root.titleLayer);
    });
    engine.Frame();
    ui.manager->ShowPanel(old);
    // 120 frames for the opening slide to end. The log is cleared after it, so a test counts only
    // sounds from its own presses.
    Seconds(2.0);
    sounds.played.clear();
  }
  void TearDown() override {
    // Done while the engine member still exists, since members are destroyed only after TearDown.
    eng::TweenManager::KillAll();
    SoundEffects::Uninstall(&sounds);
    InputSettings::inputSource = InputSourceType::VirtualButton;
    Panel_MainMenu::startGame = nullptr;
    Panel_MainMenu::quitApplication = nullptr;
    UIMgr::ResetTypeForTesting();
    UIEventHelper::Reset();
    GameContext::gameRank = GameRank::Normal;
    GameContext::startStage = 1;
    GameContext::isPracticeMode = false;
    PlayerStatus::character = PlayerCharacter::Velda;
    // The options test changes these two settings, and as statics they would carry over into later
    // tests.
    GameSettings::bgmVolume = 100;
    GameSettings::windowMode = WindowMode::MaxWindowed;
  }
  void Seconds(double s) { testing::RunSeconds(engine, s); }
  // One press takes 20 frames: one down, one up, then 0.3 s, which is 18 frames.
  void Press(KeyCode k) {
    testing::TapKey(engine, input, k);
    Seconds(0.3);
  }
  // Returns an empty string when nothing is selected, so a comparison with a button name fails
  // instead of reading through null.
  std::string Selected() const {
    eng::GameObject* go = ui.manager->GetEventSystem()->currentSelectedGameObject();
    return go ? go->GetName() : std::string();
  }
  // From the column to the button of that name, then Z, and the screen's opening.
  void Choose(const std::string& name) {
    // Expects the focus to be in the column already and gives up after six steps down. The
    // assertion then returns before Z can open the wrong entry, but it leaves only this helper,
    // not the calling test.
    for (int i = 0; i < 6 && Selected() != name; ++i) Press(KeyCode::DownArrow);
    ASSERT_EQ(Selected(), name);
    Press(KeyCode::Z);
    Seconds(1.0);
  }
  CharacterSelectMenuCtrl* Characters() const { return old->characterSelectMenuCtrl.Get(); }
  StageSelectMenuCtrl* Stages() const { return old->stageSelectMenuCtrl.Get(); }

  // Declared first, so it is built before the members below and destroyed after them.
  eng::EngineTestScope engine;
  eng::ScriptedInput input{540, 960};
  testing::SoundLog sounds;
  UIRoot ui;
  Qvn_Panel_MainMenu* live = nullptr;
  Panel_MainMenu* old = nullptr;
  int starts = 0, quits = 0, stage = 0;
  // Starts as Velda, so a check on it means something only together with starts being 1.
  PlayerCharacter character = PlayerCharacter::Velda;
};

TEST_F(OldTitleTest, RegistersBesideTheLiveTitleAndSelectsGameStartAfterItsSlide) {
  EXPECT_EQ(ui.manager->GetPanel<Panel_MainMenu>(), old);
  EXPECT_EQ(ui.manager->GetPanel<Qvn_Panel_MainMenu>(), live);
  EXPECT_FALSE(live->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Selected(), "btn_gamestart");
  EXPECT_TRUE(old->AcceptsInput());
  EXPECT_TRUE(old->menuButtonCtrl->selectCursor->IsVisible());
}

TEST_F(OldTitleTest, CancelOnTheColumnGoesToQuitSilentlyOnceAndQuitLeaves) {
  Press(KeyCode::X);
  EXPECT_EQ(Selected(), "btn_quit");
  EXPECT_EQ(sounds.Count("se_cancel00"), 1);
  EXPECT_EQ(sounds.Count("se_select00"), 0);
  // A second cancel with quit already selected must neither move nor sound, so the count stays at
  // 1.
  Press(KeyCode::X);
  EXPECT_EQ(Selected(), "btn_quit");
  EXPECT_EQ(sounds.Count("se_cancel00"), 1);
  Press(KeyCode::Z);
  Seconds(1.0);
  EXPECT_EQ(quits, 1);
}

TEST_F(OldTitleTest, OnlyTheFirstCharacterConfirmsAndAnExtraRankStartsStageHundred) {
  GameContext::gameRank = GameRank::Extra;
  Choose("btn_gamestart");
  ASSERT_TRUE(Characters()->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(GameContext::isPracticeMode);
  ASSERT_EQ(Selected(), "btn_OkAndCancel");
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Characters()->currentIndex, 1);
  // Drops the sounds of the moves so far, so the empty log below speaks for the Z alone.
  sounds.played.clear();
  Press(KeyCode::Z);
  Seconds(2.0);
  EXPECT_TRUE(sounds.played.empty());
  EXPECT_EQ(starts, 0);
  // Left from the first wraps to the last; back to the first, which confirms.
  Press(KeyCode::LeftArrow);
  // Two presses to the left take the index from 1 to 0 and then to 3.
  Press(KeyCode::LeftArrow);
  EXPECT_EQ(Characters()->currentIndex, 3);
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Characters()->currentIndex, 0);
  Press(KeyCode::Z);
  Seconds(2.0);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(character, PlayerCharacter::Velda);
  // SetUp left the start stage at 1, so the 100 comes from confirming with the Extra rank.
  EXPECT_EQ(stage, 100);
  EXPECT_TRUE(old->AcceptsInput());
}

TEST_F(OldTitleTest, PracticeOffersTheFirstSixStagesWhateverTheSaveHolds) {
  // A leftover start stage of 5 must not decide the first selection, which is checked to be
  // btn_stage1.
  GameContext::startStage = 5;
  Choose("btn_practice");
  EXPECT_TRUE(GameContext::isPracticeMode);
  Press(KeyCode::Z);
  Seconds(1.0);
  StageSelectMenuCtrl* stages = Stages();
  ASSERT_TRUE(stages->GetGameObject()->ActiveSelf());
  ASSERT_EQ(stages->buttons.size(), 7u);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(stages->buttons[static_cast<std::size_t>(i)]->IsInteractable()) << i;
  // The seventh button exists but stays disabled, as only indices 0 to 5 can be chosen.
  EXPECT_FALSE(stages->buttons[6]->IsInteractable());
  EXPECT_EQ(Selected(), "btn_stage1");
  // A cancel gives the character choice back its input.
  Press(KeyCode::X);
  Seconds(0.5);
  EXPECT_FALSE(stages->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Selected(), "btn_OkAndCancel");
  Press(KeyCode::Z);
  Seconds(1.0);
  ASSERT_TRUE(stages->GetGameObject()->ActiveSelf());
  Press(KeyCode::DownArrow);
  Press(KeyCode::DownArrow);
  ASSERT_EQ(Selected(), "btn_stage3");
  Press(KeyCode::Z);
  Seconds(2.0);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(stage, 3);
}

TEST_F(OldTitleTest, MusicVolumeStopsAtItsEndsAndTheWindowModeWraps) {
  // Both values are set before the menu opens, as the label is expected to show 10 straight away.
  GameSettings::bgmVolume = 10;
  GameSettings::windowMode = WindowMode::TrueFullScreen;
  Choose("btn_option");
  OptionMenuCtrl* options = old->optionMenuCtrl.Get();
  ASSERT_TRUE(options->GetGameObject()->ActiveSelf());
  ASSERT_EQ(Selected(), "btn_BGMVolume");
  auto* volume = options->GetComponentInChildren<OptionMenu_BGMVolume>();
  EXPECT_EQ(volume->lb_Volume->GetText(), "10");
  // More presses than needed to reach the end: a row that wrapped or went below zero would not
  // finish on 0.
  for (int i = 0; i < 3; ++i) Press(KeyCode::LeftArrow);
  EXPECT_EQ(GameSettings::bgmVolume, 0);
  EXPECT_EQ(volume->lb_Volume->GetText(), "0");
  // Written straight to the setting, so the next presses must start from the stored value, not
  // from the 0 the row last showed.
  GameSettings::bgmVolume = 90;
  for (int i = 0; i < 3; ++i) Press(KeyCode::RightArrow);
  EXPECT_EQ(GameSettings::bgmVolume, 100);

  Press(KeyCode::DownArrow);
  ASSERT_EQ(Selected(), "btn_FullScreen");
  auto* mode = options->GetComponentInChildren<OptionMenu_FullScreen>();
  EXPECT_TRUE(mode->item_TrueFullScreen->ActiveSelf());
  // Right from TrueFullScreen wraps to Windowed, and the left press below wraps back again.
  Press(KeyCode::RightArrow);
  EXPECT_EQ(GameSettings::windowMode, WindowMode::Windowed);
  EXPECT_TRUE(mode->item_Windowed->ActiveSelf());
  EXPECT_FALSE(mode->item_TrueFullScreen->ActiveSelf());
  Press(KeyCode::LeftArrow);
  EXPECT_EQ(GameSettings::windowMode, WindowMode::TrueFullScreen);
  // The volume row lost the focus to it.
  EXPECT_FALSE(volume->isFocused);
  EXPECT_TRUE(mode->isFocused);

  Press(KeyCode::X);
  Seconds(0.6);
  EXPECT_FALSE(options->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Selected(), "btn_option");
}

TEST_F(OldTitleTest, TheManualComesBackToItsButtonAndItsBackgroundFadesAway) {
  Choose("btn_manual");
  ManualMenuCtrl* manual = old->manualMenuCtrl.Get();
  ASSERT_TRUE(manual->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Selected(), "btn_cancel");
  EXPECT_TRUE(old->mainMenuBg->GetGameObject()->ActiveSelf());
  // With the second Choose already waited, the fade in has had two seconds, so it must be at rest
  // with full alpha.
  Seconds(1.0);
  EXPECT_EQ(old->mainMenuBg->state, MainMenuBg::FadeState::None);
  EXPECT_EQ(old->mainMenuBg->canvasGroup->GetAlpha(), 1.0f);
  Press(KeyCode::X);
  // Long enough for the background to fade out and its object to be switched off, not merely made
  // transparent.
  Seconds(2.0);
  EXPECT_FALSE(manual->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(old->mainMenuBg->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Selected(), "btn_manual");
  EXPECT_TRUE(old->AcceptsInput());
}

}  // namespace
}  // namespace qv
