/*
 * Plays out what happens when a stage, a run or the ending finishes, and checks the bonus, the
 * save data and the panels that come up. The stage tests share a fixture that builds a stage rig
 * and the full UI, call the game controller directly, then advance engine frames until a state or
 * panel appears. Much of what decides the outcome is static (player status, game context, the
 * replay and data managers), so it has to be set before the controller call and put back
 * afterwards. The waits carry a frame limit, so a transition that does not come ends the wait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "barrage/stage_flow_tasks.h"
#include "data/data_manager.h"
#include "data/profiles.h"
#include "engine/resources.h"
#include "engine/testing.h"
#include "flow/boot_scenes.h"
#include "flow/game_controller.h"
#include "flow/game_registration.h"
#include "flow/replay_manager.h"
#include "menus/run_panels.h"
#include "presentation/hud.h"
#include "presentation/pause_menus.h"
#include "presentation/ui_mgr.h"
#include "presentation/ui_root_builder.h"
#include "save_panel_steps.h"
#include "stage_test_support.h"
#include "stg/game_input.h"
#include "stg/player_status.h"
#include "tests/engine/temp_data_root.h"

namespace qv {
namespace {

// The stage and rank are passed as arguments, while lives, bombs and green points reach the
// calculation through PlayerStatus. The bonus is 64 bits wide because one row expects more than
// three thousand million.
struct BonusCase {
  std::int32_t stage;
  GameRank rank;
  std::int32_t lives, bombs, green;
  std::int64_t bonus;
};

TEST(StageClearBonusTest, Table) {
  // Stages 1 to 5 pay 10,000,000 times their number and stage 100 pays 70,000,000, whatever is
  // left in stock; stages 0 and 7 pay nothing. Stage 6 adds the stock to a base set by rank: on
  // Normal 32,000,000, plus 1,000 for each green point. In the 87,150,000 row, 150 points give
  // 150,000, which leaves 55,000,000 for two lives and three bombs. The out-of-range rank 7 gets
  // the Easy base.
  const BonusCase cases[] = {
      {1, GameRank::Easy, 2, 3, 0, 10'000'000},
      {3, GameRank::Lunatic, 0, 0, 999, 30'000'000},
      {5, GameRank::Normal, 8, 8, 0, 50'000'000},
      {6, GameRank::Normal, 2, 3, 150, 87'150'000},
      {6, GameRank::Easy, 0, 0, 0, 26'000'000},
      {6, GameRank::Lunatic, 1, 0, 0, 64'000'000},
      {6, GameRank::Extra, 0, 0, 0, 56'000'000},
      {6, static_cast<GameRank>(7), 0, 0, 0, 26'000'000},
      {100, GameRank::Extra, 8, 8, 5000, 70'000'000},
      {7, GameRank::Normal, 2, 3, 0, 0},
      {0, GameRank::Normal, 2, 3, 0, 0},
      // Green points have no cap: the bonus outgrows 32 bits.
      {6, GameRank::Normal, 0, 0, 3'000'000, 32'000'000 + 3'000'000'000LL},
  };
  for (const BonusCase& c : cases) {
    PlayerStatus::lifeCount = c.lives;
    PlayerStatus::spellcardCount = c.bombs;
    PlayerStatus::greenPoint = c.green;
    EXPECT_EQ(GameController::GetStageClearBonus(c.stage, c.rank), c.bonus) << "stage " << c.stage;
  }
  // PlayerStatus still holds the last row's 3,000,000 green points, so this call yields
  // 3,032,000,000, above the 32-bit limit of 2,147,483,647. It has to stay between the loop and
  // the reset.
  EXPECT_GT(GameController::GetStageClearBonus(6, GameRank::Normal), std::numeric_limits<std::int32_t>::max());
  // There is no fixture here to clean up, and the static values would otherwise carry over into
  // later tests in the same process.
  PlayerStatus::ResetForNewRun();
}

// Without a page the ending would never call back; each character's first
// page has its picture and a line (the picture alone waits for Z on an empty
// one), and the ending has words to type.
TEST(Endings, EveryCharacterHasAPageWithAPictureAndALine) {
  eng::EngineTestScope engine;
  RegisterGameTypes();
  for (PlayerCharacter c :
       {PlayerCharacter::Velda, PlayerCharacter::Taskel, PlayerCharacter::Pirell, PlayerCharacter::Wenla}) {
    auto profile = eng::Resources::Load<EDProfile>(EDProfileLocator::GetResourcePath(c));
    ASSERT_TRUE(profile) << static_cast<int>(c);
    // This has to be an ASSERT: front() on an empty vector is undefined, so the test must stop
    // here.
    ASSERT_FALSE(profile->edDatas.empty()) << static_cast<int>(c);
    const EDData& page = profile->edDatas.front();
    EXPECT_TRUE(page.image.Get()) << static_cast<int>(c);
    ASSERT_FALSE(page.contents.empty()) << static_cast<int>(c);
    // One non-empty line on one page is enough. The first page's own line may be blank, since the
    // check above asks just that it exists.
    const bool words = std::any_of(profile->edDatas.begin(), profile->edDatas.end(), [](const EDData& d) {
      return std::any_of(d.contents.begin(), d.contents.end(), [](const EDContent& l) { return !l.text.empty(); });
    });
    EXPECT_TRUE(words) << static_cast<int>(c);
  }
}

class StageEndTest : public TempDataRoot {
 protected:
  // The order matters: the base class prepares first, then both manager types are reset, and after
  // that the rig and the UI are built. The blank save gives a score such as 5000 a place in the
  // table regardless of what was saved before.
  void SetUp() override {
    TempDataRoot::SetUp();
    UIMgr::ResetTypeForTesting();
    DataManager::ResetTypeForTesting();
    rig = std::make_unique<StageRig>();
    ui = BootScenes::BuildUI();
    DataManager::GetInstance()->GetPlayerSaveStore().SetDataForTesting(PlayerSaveData{});
    PlayerStatus::ResetForNewRun();
    GameContext::isPracticeMode = false;
  }
  void TearDown() override {
    GameContext::isPracticeMode = false;
    PlayerStatus::ResetForNewRun();
    // The rig is destroyed here rather than with the fixture's members, so that it is gone before
    // the manager type is reset and the base class tears down.
    rig.reset();
    UIMgr::ResetTypeForTesting();
    TempDataRoot::TearDown();
  }
  Qvn_Panel_ScoreSave* ScoreSave() { return ui.manager->GetPanel<Qvn_Panel_ScoreSave>(); }
  bool ContinueMenuOpen() { return ui.hud->pauseMenu_DeadAndContinuePlay->IsOpen(); }

  // Held by pointer because a plain member would be constructed before SetUp, ahead of the base
  // preparation and the resets.
  std::unique_ptr<StageRig> rig;
  UIRoot ui;
};

TEST_F(StageEndTest, TheStageEndsOneHundredEightyStepsAfterTheClear) {
  rig->StartStage(2, 5);
  rig->engine.Frames(10);
  const std::int32_t clearFrame = rig->stage->GetFrame();
  PlayerStatus::score = 1230;
  rig->controller->OnStageClear();
  // Stage 2 pays 20,000,000 at once, on top of the score already held: 1,230 becomes 20,001,230.
  EXPECT_EQ(PlayerStatus::score, 1230 + 20'000'000);
  ASSERT_EQ(PlayerStatus::clearedStages, std::vector<std::int32_t>{2});
  EXPECT_EQ(rig->controller->GetEndStageDelay(), ScoreNoteCtrl::kOutWaitFrames);
  ASSERT_TRUE(rig->engine.FramesUntil(
      [&] { return rig->controller->GetState() == GameControllerState::WillLoadNextStage; }, 400));
  // Measured in stage frames, not in the engine frames that the limit of 400 counts. The literal
  // 180 also pins the length itself, which the comparison with the constant above would not.
  EXPECT_EQ(rig->stage->GetFrame() - clearFrame, 180);
}

TEST_F(StageEndTest, AnEndOfStageDuringARestartLoadsNothing) {
  rig->StartStage(1, 5);
  // State None stands for the restart in progress. EndStage has to leave both it and the stage id
  // alone, and the five frames give a delayed load time to show.
  rig->controller->SetState(GameControllerState::None);
  rig->controller->EndStage();
  rig->engine.Frames(5);
  EXPECT_EQ(rig->controller->GetState(), GameControllerState::None);
  EXPECT_EQ(rig->controller->GetStageId(), 1);
}

TEST_F(StageEndTest, GameOverBranches) {
  rig->StartStage(3, 5);
  PlayerStatus::score = 5000;

  // Practice and after a continue: the continue menu, no score panel.
  for (int practiceRun = 0; practiceRun < 2; ++practiceRun) {
    // The first pass has one continue and no practice, the second practice and no continue, so
    // each condition is shown to be enough by itself.
    GameContext::isPracticeMode = practiceRun == 1;
    PlayerStatus::continuePlay = practiceRun == 1 ? 0 : 1;
    rig->controller->OnGameOver();
    EXPECT_TRUE(ContinueMenuOpen());
    EXPECT_FALSE(ScoreSave()->IsShowing());
    // Closing the menu and resuming bring back the starting state; a menu left open would make the
    // next pass succeed without testing anything.
    ui.hud->pauseMenu_DeadAndContinuePlay->Close();
    rig->time->Resume();
  }
  GameContext::isPracticeMode = false;
  PlayerStatus::continuePlay = 0;

  // A replay: nothing opens.
  GameContext::isReplay = true;
  // The score is still 5000, which opens the score panel further down, so it is the replay flag
  // alone that keeps everything shut.
  rig->controller->OnGameOver();
  EXPECT_FALSE(ContinueMenuOpen());
  EXPECT_FALSE(ScoreSave()->IsShowing());
  GameContext::isReplay = false;

  // A score for the table: paused, the score panel first, the continue menu at its close.
  rig->controller->OnGameOver();
  EXPECT_TRUE(rig->time->IsPaused());
  ASSERT_TRUE(ScoreSave()->IsShowing());
  EXPECT_FALSE(ContinueMenuOpen());
  ASSERT_TRUE(rig->engine.FramesUntil([&] { return testing::NameAndConfirmScore(*ScoreSave(), "Ayla"); }, 60));
  // The continue menu opens as the close fade starts; the HUD takes over once it has ended.
  ASSERT_TRUE(rig->engine.FramesUntil([&] { return ContinueMenuOpen(); }, 60));
  EXPECT_EQ(ui.manager->GetCurrentPanel(), ScoreSave());
  int fadeFrames = 0;
  // The limit of 120 turns a fade that never ends into a failed check below instead of an endless
  // loop.
  while (ui.manager->GetCurrentPanel() != ui.hud && fadeFrames < 120) {
    rig->engine.Frame();
    ++fadeFrames;
  }
  EXPECT_NEAR(fadeFrames, 24, 1);
  EXPECT_FALSE(ScoreSave()->IsShowing());
  EXPECT_EQ(
      DataManager::GetInstance()->GetPlayerSaveStore().GetHighScore(PlayerCharacter::Velda, GameContext::gameRank),
      5000);
}

TEST_F(StageEndTest, AContinueCountsResetsAndEndsTheRecording) {
  ReplayManager::GetInstance().StartRecording();
  rig->StartStage(4, 5);
  PlayerStatus::character = PlayerCharacter::Pirell;
  PlayerStatus::score = 777770;
  rig->controller->ContinueGame();
  EXPECT_EQ(PlayerStatus::continuePlay, 1);
  // These are borrowed pointers into the stage's task list. No frame runs between collecting them
  // and reading them, so the tasks cannot finish and go away in between.
  std::vector<const PlayerRespawnTask*> respawns;
  for (const auto& task : rig->stage->logicObjController.Tasks())
    if (auto* r = dynamic_cast<const PlayerRespawnTask*>(task.get())) respawns.push_back(r);
  ASSERT_EQ(respawns.size(), 1u);
  EXPECT_EQ(respawns[0]->character, PlayerCharacter::Pirell);
  EXPECT_EQ(respawns[0]->respawnFrame, 1);
  EXPECT_EQ(respawns[0]->reason, PlayerRespawnReason::ReliveAndContinuePlay);
  EXPECT_EQ(ReplayManager::GetInstance().GetMode(), ReplayMode::None);
  EXPECT_FALSE(GameContext::IsRecordingReplay());
  // The counted continue bars the score from the table, in line with the game-over branch that
  // skips the score panel.
  EXPECT_FALSE(GameController::CanSaveScore());
}

TEST_F(StageEndTest, AMissingEndingGoesOnToTheReplaySaveOnTheNextFrame) {
  ReplayManager::GetInstance().StartRecording();
  rig->StartStage(6, 5);
  PlayerStatus::score = 0;  // nothing for the score table
  auto* replaySave = ui.manager->GetPanel<Qvn_Panel_ReplaySave>();
  // The capture has to exist before PlayEnding, which logs the message during the call.
  eng::LogCapture log;
  rig->controller->PlayEnding(std::make_shared<EDProfile>());
  EXPECT_TRUE(log.Contains("missing or has no pages"));
  EXPECT_FALSE(replaySave->IsShowing());
  rig->engine.Frames(2);
  EXPECT_TRUE(replaySave->IsShowing());
  EXPECT_FALSE(replaySave->closeAnimated);
  // The rig plays on the touch scheme, whose controls are gone after the ending: the panel's own Back shows.
  ASSERT_EQ(InputSettings::inputSource, InputSourceType::VirtualButton);
  EXPECT_TRUE(replaySave->IsMobileInputVisible());
  EXPECT_FALSE(ScoreSave()->IsShowing());
}

TEST_F(StageEndTest, AfterTheEndingTheScorePanelsCloseLeavesNoCurrentPanel) {
  rig->StartStage(6, 5);
  PlayerStatus::score = 5000;  // a place in the table; nothing recorded
  rig->controller->PlayEnding(nullptr);
  ASSERT_TRUE(rig->engine.FramesUntil([&] { return ScoreSave()->IsShowing(); }, 5));
  EXPECT_EQ(ui.manager->GetCurrentPanel(), ScoreSave());
  ASSERT_TRUE(rig->engine.FramesUntil([&] { return testing::NameAndConfirmScore(*ScoreSave(), "Ayla"); }, 60));
  ASSERT_TRUE(rig->engine.FramesUntil([&] { return !ScoreSave()->IsShowing(); }, 120));
  // After a game over the HUD becomes current once this panel closes; after the ending nothing
  // takes its place.
  EXPECT_EQ(ui.manager->GetCurrentPanel(), nullptr);
  EXPECT_FALSE(ui.manager->GetPanel<Qvn_Panel_ReplaySave>()->IsShowing());
}

// Clearing stage 6 with every stage behind: counted in the save only outside
// a replay, and a replay's end prompt gives way to the ending.
TEST_F(StageEndTest, ClearingStageSixCountsTheAllClearOnlyOutsideAReplay) {
  struct Case {
    const char* name;
    bool replay;
    int continues;
    int allClears, withoutContinue;
    bool extraUnlocked;
  };
  // A continue still counts as an all-clear and unlocks the Extra stage, but leaves the
  // no-continue count at 0. The replay leaves the save untouched in all three respects.
  const Case cases[] = {
      {"a run", false, 0, 1, 1, true},
      {"a run after a continue", false, 1, 1, 0, true},
      {"a replay", true, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    PlayerSaveStore& store = DataManager::GetInstance()->GetPlayerSaveStore();
    // A blank save for each case keeps the counts at 0 or 1 instead of adding up over the loop.
    store.SetDataForTesting(PlayerSaveData{});
    ReplayManager& replay = ReplayManager::GetInstance();
    replay.Reset();
    if (c.replay) {
      StageReplayData record;
      record.stageID = 6;
      record.randomSeed = 9;
      // Playback starts before StartStage, so the stage begins as a replay; the ASSERT on isReplay
      // below confirms it.
      replay.StartPlayback({record});
    }
    PlayerStatus::ResetForNewRun();
    PlayerStatus::character = PlayerCharacter::Velda;
    // Set after the reset, which would wipe it. With stages 1 to 5 listed, clearing stage 6
    // completes the set.
    PlayerStatus::clearedStages = {1, 2, 3, 4, 5};
    PlayerStatus::continuePlay = c.continues;
    rig->StartStage(6, 5);
    ASSERT_EQ(GameContext::isReplay, c.replay) << c.name;
    rig->controller->OnStageClear();
    const PlayInfoData* info = store.FindPlayInfo(PlayerCharacter::Velda, GameContext::gameRank);
    // The lookup may return null when the save has no entry for this character and rank, which
    // counts as zero.
    EXPECT_EQ(info ? info->allClearCount : 0, c.allClears) << c.name;
    EXPECT_EQ(info ? info->allClearCount_NoContinue : 0, c.withoutContinue) << c.name;
    EXPECT_EQ(store.IsAnyExtraStageUnlocked(), c.extraUnlocked) << c.name;
    if (c.replay) {
      EXPECT_FALSE(replay.GetPlayer().IsEndPromptEnabled()) << c.name;
    }
    replay.Reset();
  }
}

// The end of the Extra stage loads nothing: the pause menu without title and
// resume, the state left at WillLoadNextStage.
TEST_F(StageEndTest, TheEndOfStageOneHundredOpensThePauseMenuWithoutResume) {
  rig->StartStage(100, 5);
  // An empty StageData serves as a marker: if the end of the stage unloaded anything, the pointer
  // would be null afterwards.
  rig->controller->SetStageData(std::make_shared<StageData>());
  rig->controller->EndStage();
  rig->engine.Frames(5);
  EXPECT_EQ(rig->controller->GetState(), GameControllerState::WillLoadNextStage);
  EXPECT_EQ(rig->controller->GetStageId(), 100);
  EXPECT_NE(rig->controller->GetStageData(), nullptr) << "nothing unloaded";
  EXPECT_FALSE(GameInput::inputEnabled);
  PauseMenuCtrl* menu = ui.hud->pauseMenu.Get();
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_TRUE(GameContext::isPaused);
  EXPECT_FALSE(menu->img_title->GetGameObject()->ActiveSelf());
  // The button must exist and be hidden; checking visibility alone would mix up a hidden button
  // with one not found.
  ASSERT_NE(menu->FindButton("btn_UnPause"), nullptr);
  EXPECT_FALSE(PauseMenuCtrlBase::IsButtonVisible(menu->FindButton("btn_UnPause")));
}

// What follows the ending, by how the run went: the score panel only for a
// counted run with a place in the table, the replay panel only while recording.
TEST_F(StageEndTest, AfterTheEndingTheScoreAndReplayPanelsFollowTheRun) {
  struct Case {
    const char* name;
    bool practice;
    int continues;
    bool recording, replay;
    bool scoreSave, replaySave;
  };
  // Practice bars the score but not the recording, so the replay panel comes without the score
  // panel before it. After a continue neither appears.
  const Case cases[] = {
      {"a recorded run", false, 0, true, false, true, true},
      {"after a continue", false, 1, false, false, false, false},
      {"practice", true, 0, true, false, false, true},
      {"a replay", false, 0, false, true, false, false},
  };
  auto* replaySave = ui.manager->GetPanel<Qvn_Panel_ReplaySave>();
  for (const Case& c : cases) {
    ReplayManager& replay = ReplayManager::GetInstance();
    replay.Reset();
    if (c.recording) replay.StartRecording();
    if (c.replay) {
      StageReplayData record;
      record.stageID = 6;
      replay.StartPlayback({record});
    }
    rig->StartStage(6, 5);
    GameContext::isPracticeMode = c.practice;
    PlayerStatus::continuePlay = c.continues;
    PlayerStatus::score = 5000;
    rig->controller->PlayEnding(nullptr);
    rig->engine.Frames(3);
    EXPECT_EQ(ScoreSave()->IsShowing(), c.scoreSave) << c.name;
    // The replay panel waits for the score panel to close, so the score has to be named and
    // confirmed before the replay panel is checked.
    if (c.scoreSave) {
      EXPECT_TRUE(rig->engine.FramesUntil([&] { return testing::NameAndConfirmScore(*ScoreSave(), "Ayla"); }, 60));
      rig->engine.FramesUntil([&] { return !ScoreSave()->IsShowing(); }, 120);
    }
    rig->engine.Frames(2);
    EXPECT_EQ(replaySave->IsShowing(), c.replaySave) << c.name;
    // The close action is removed before the panels are hidden, so that this cleanup cannot set
    // off what follows a player's own close.
    replaySave->SetCloseAction(nullptr);
    ui.manager->HidePanel<Qvn_Panel_ScoreSave>();
    ui.manager->HidePanel<Qvn_Panel_ReplaySave>();
    rig->engine.Frames(2);
    GameContext::isPracticeMode = false;
    PlayerStatus::continuePlay = 0;
    DataManager::GetInstance()->GetPlayerSaveStore().SetDataForTesting(PlayerSaveData{});
    replay.Reset();
  }
}

}  // namespace
}  // namespace qv
