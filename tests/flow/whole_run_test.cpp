#include <gtest/gtest.h>

#include "data/game_settings.h"
#include "data/replay_file_store.h"
#include "data/save_paths.h"
#include "engine/scene.h"
#include "flow/replay_manager.h"
#include "presentation/ed_controller.h"
#include "presentation/hud.h"
#include "presentation/hud_links.h"
#include "presentation/menu_widgets.h"
#include "presentation/pause_menus.h"
#include "save_panel_steps.h"
#include "stg/game_context_published.h"
#include "stg/my_plane_object.h"
#include "tests/menus/menu_test_support.h"
#include "whole_run_support.h"

namespace qv {
namespace {

constexpr int kLongWait = 60 * 20;

std::int32_t Plays(WholeRunRig& rig) {
  const PlayInfoData* info = rig.Store().FindPlayInfo(PlayerCharacter::Velda, GameRank::Normal);
  return info ? info->playCount : 0;
}

Panel_PlayUI* Hud(WholeRunRig& rig) { return rig.Ui().GetPanel<Panel_PlayUI>(); }

// Hits the plane whenever it can be hit until the run is out of lives;
// returns the hits it took.
int HitUntilGameOver(WholeRunRig& rig) {
  bool over = false;
  const auto sub = MyPlaneObject::PlaneDied.Add([&](const PlaneDeathArgs& a) { over = over || a.gameOver; });
  int hits = 0;
  for (int frame = 0; frame < kLongWait && !over; ++frame) {
    MyPlaneObject* plane = GameContext::player.Get();
    if (plane && plane->IsAlive() && !plane->IsInvincible() && !plane->isGliding) {
      plane->OnHit();
      ++hits;
    }
    rig.engine->Frame();
  }
  MyPlaneObject::PlaneDied.Remove(sub);
  return over ? hits : -1;
}

TEST(WholeRun, StageOneClearsStageTwoLoadsAndAGameOverEndsInAContinueWithoutSaving) {
  WholeRunRig rig("first", {{1, "[]", 60, "bgm_st01"}, {2, "[]", 0, ""}});
  ASSERT_TRUE(rig.booted);
  auto& engine = *rig.engine;
  GameContext::startStage = 1;
  rig.Manager().StartGame();
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.Playing(1); }, kLongWait));
  ASSERT_TRUE(engine.FramesUntil([] { return GameContext::player.Get() != nullptr; }, 5));
  EXPECT_EQ(GameContext::player->GetTransform()->GetPosition(), StgConstants::DefaultPlayerPosition);
  EXPECT_TRUE(Hud(rig)->IsShowing());
  EXPECT_EQ(Plays(rig), 1);
  EXPECT_TRUE(GameContext::IsRecordingReplay());
  PlayerStatus::borderCount = 2;

  // The fixture boss falls at 60 + 120; the clear pays 10,000,000 and the
  // stage ends 180 steps later.
  ASSERT_TRUE(engine.FramesUntil([] { return !PlayerStatus::clearedStages.empty(); }, kLongWait));
  EXPECT_EQ(PlayerStatus::clearedStages, std::vector<std::int32_t>{1});
  EXPECT_EQ(PlayerStatus::score, 10'000'000);
  const std::int32_t clearFrame = GameContext::stageDirector->GetFrame();
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.Controller()->GetState() == GameControllerState::WillLoadNextStage; },
                                 kLongWait));
  EXPECT_EQ(GameContext::stageDirector->GetFrame() - clearFrame, 180);
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.Playing(2); }, kLongWait));
  EXPECT_EQ(GameContext::stageDirector->GetFrame(), 0);
  EXPECT_NE(GameContext::player.Get(), nullptr);
  EXPECT_EQ(PlayerStatus::borderCount, 0);  // only the run's first stage keeps it

  // Out of lives: the score for the table first, then the continue menu.
  const int lives = PlayerStatus::lifeCount;
  EXPECT_EQ(HitUntilGameOver(rig), lives + 1);
  auto* scoreSave = rig.Ui().GetPanel<Qvn_Panel_ScoreSave>();
  ASSERT_TRUE(engine.FramesUntil([&] { return scoreSave->IsShowing(); }, 120));
  EXPECT_TRUE(GameContext::isPaused);
  // An empty save has no default name: the entry starts by itself once the
  // panel has faded in, on the first place. The name is typed, Return ends
  // it, Down reaches OK past the rows that take no selection, Z confirms.
  using Key = eng::KeyCode;
  ASSERT_TRUE(
      engine.FramesUntil([&] { return scoreSave->GetState() == Qvn_Panel_ScoreSave::SaveState::EnterName; }, 60));
  ASSERT_NE(scoreSave->GetNewRow(), nullptr);
  EXPECT_EQ(scoreSave->GetNewRow()->slotIndex, 1);
  EXPECT_EQ(scoreSave->GetNewRow()->lb_score->GetText(), "10000000");
  engine.Frame();
  rig.keys->TypeText(" Ayla ");
  engine.Frame();
  testing::TapKey(engine, *rig.keys, Key::Return);
  EXPECT_EQ(scoreSave->GetState(), Qvn_Panel_ScoreSave::SaveState::ChooseSlot);
  EXPECT_EQ(scoreSave->GetNewRow()->GetPlayerName(), "Ayla");
  testing::TapKey(engine, *rig.keys, Key::DownArrow);
  engine.Frames(15);  // the tap guard after a selection
  testing::TapKey(engine, *rig.keys, Key::Z);
  testing::TapKey(engine, *rig.keys, Key::Z);  // a second press during the blink stores nothing more
  PauseMenuCtrl_DeadAndContinuePlay* menu = Hud(rig)->pauseMenu_DeadAndContinuePlay.Get();
  ASSERT_TRUE(engine.FramesUntil([&] { return menu->IsOpen(); }, 60));
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.Ui().GetCurrentPanel() == Hud(rig); }, 60));
  EXPECT_FALSE(scoreSave->IsShowing());
  const auto stored = rig.Store().GetSortedScores(PlayerCharacter::Velda, GameRank::Normal);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].playerName, "Ayla");
  EXPECT_EQ(GameSettings::GetDefaultPlayerName(), std::optional<std::string>("Ayla"));
  engine.Frames(15);
  ASSERT_NE(menu->FindButton("btn_continuePlay"), nullptr);
  menu->FindButton("btn_continuePlay")->GetButton()->onClick.Invoke();
  ASSERT_TRUE(engine.FramesUntil([] { return PlayerStatus::continuePlay == 1; }, 120));
  EXPECT_FALSE(GameContext::isPaused);
  EXPECT_FALSE(GameContext::IsRecordingReplay());
  ASSERT_TRUE(engine.FramesUntil([] { return GameContext::player.Get() != nullptr; }, 120));

  // After the continue a second game over offers no score saving.
  EXPECT_GT(HitUntilGameOver(rig), 0);
  ASSERT_TRUE(engine.FramesUntil([&] { return menu->IsOpen(); }, 120));
  EXPECT_FALSE(scoreSave->IsShowing());

  HudLinks::returnToTitle.Invoke();
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.AtTitle(); }, kLongWait));
  EXPECT_TRUE(eng::Files::Exists(SavePaths::GetSaveFilePath()));
  EXPECT_EQ(rig.Store().GetHighScore(PlayerCharacter::Velda, GameRank::Normal), 10'000'000);
  EXPECT_EQ(Plays(rig), 1);
  EXPECT_FALSE(eng::Files::Exists(SavePaths::GetReplayFilePath(ReplayFileStore::GetSlotFileName(1))));
  // Play time ran from the start to the return, and stops at the title.
  const std::int64_t played = rig.Store().FindPlayInfo(PlayerCharacter::Velda, GameRank::Normal)->totalPlayTime;
  EXPECT_GE(played, 6);
  engine.Frames(180);
  EXPECT_EQ(rig.Store().FindPlayInfo(PlayerCharacter::Velda, GameRank::Normal)->totalPlayTime, played);
  rig.RemoveData();
}

// A run from stage 6 to its ending, through the score and replay saving,
// back to the title; then that replay from the title, and its restart.
TEST(WholeRun, StageSixReachesTheEndingSavesScoreAndReplayAndTheReplayPlaysAgain) {
  WholeRunRig rig("ending", {{6, "[]", 60, ""}});
  ASSERT_TRUE(rig.booted);
  auto& engine = *rig.engine;
  GameContext::startStage = 6;
  rig.Manager().StartGame();
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.Playing(6); }, kLongWait));
  ASSERT_TRUE(
      engine.FramesUntil([&] { return rig.Controller()->GetState() == GameControllerState::Ending; }, kLongWait));
  // The plane left with the stage; the ending plays over the play scene.
  EXPECT_EQ(GameContext::player.Get(), nullptr);
  const std::int64_t finalScore = PlayerStatus::score;
  EXPECT_EQ(finalScore, GameController::GetStageClearBonus(6, GameRank::Normal));

  auto* scoreSave = rig.Ui().GetPanel<Qvn_Panel_ScoreSave>();
  auto* replaySave = rig.Ui().GetPanel<Qvn_Panel_ReplaySave>();
  // The ending opens on its picture alone, waiting for Z; Z goes on to the
  // next page's line, and on the last line it ends the ending.
  ASSERT_TRUE(engine.FramesUntil([] { return EDController::GetInstance() != nullptr; }, kLongWait));
  EDController* ending = EDController::GetInstance();
  ASSERT_TRUE(engine.FramesUntil([&] { return ending->State() != EDController::EDState::None; }, kLongWait));
  engine.Frames(600);
  EXPECT_EQ(ending->State(), EDController::EDState::TextFinish);
  EXPECT_FALSE(scoreSave->IsShowing());
  testing::TapKey(engine, *rig.keys, eng::KeyCode::Z);
  EXPECT_EQ(ending->State(), EDController::EDState::Texting);
  EXPECT_EQ(ending->PageIndex(), 1);
  ASSERT_TRUE(PressZThroughTheEnding(engine, *rig.keys, kLongWait));
  EXPECT_EQ(ending->State(), EDController::EDState::WaitEnd);
  ASSERT_TRUE(engine.FramesUntil([&] { return scoreSave->IsShowing(); }, kLongWait));
  EXPECT_EQ(ending->State(), EDController::EDState::None);
  EXPECT_FALSE(replaySave->IsShowing());
  ASSERT_TRUE(engine.FramesUntil([&] { return testing::NameAndConfirmScore(*scoreSave, "Ayla"); }, 60));
  ASSERT_TRUE(engine.FramesUntil([&] { return replaySave->IsShowing(); }, 120));
  EXPECT_EQ(rig.Ui().GetCurrentPanel(), replaySave);
  ASSERT_TRUE(engine.FramesUntil([&] { return testing::SaveReplayAs(*replaySave, 1, "Ayla's run"); }, 60));
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.AtTitle(); }, kLongWait));
  const ReplayFileStore::ReplayEntry* saved = DataManager::GetInstance()->GetReplayFileStore().FindBySlot(1);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->header.playerName, "Ayla's run");
  EXPECT_EQ(rig.Store().GetHighScore(PlayerCharacter::Velda, GameRank::Normal), finalScore);
  const std::string slot = ReplayFileStore::GetSlotFileName(1);
  EXPECT_TRUE(eng::Files::Exists(SavePaths::GetReplayFilePath(slot)));
  const std::int32_t plays = Plays(rig);

  // The replay from the title plays the same stage without counting a play.
  PlayerStatus::ResetForNewRun();
  GameContext::startStage = 6;
  rig.Manager().StartReplay(slot);
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.Playing(6); }, kLongWait));
  EXPECT_TRUE(GameContext::isReplay);
  engine.Frames(30);
  HudLinks::restartGame.Invoke();
  ASSERT_TRUE(engine.FramesUntil([&] { return !rig.Playing(6); }, 10));
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.Playing(6); }, kLongWait));
  EXPECT_TRUE(GameContext::isReplay);
  // Played to its end: the ending again, then no score or replay saving,
  // straight back to the title.
  ASSERT_TRUE(PressZThroughTheEnding(engine, *rig.keys, kLongWait));
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.AtTitle(); }, kLongWait));
  EXPECT_FALSE(scoreSave->IsShowing());
  EXPECT_FALSE(replaySave->IsShowing());
  EXPECT_EQ(PlayerStatus::score, finalScore);
  EXPECT_EQ(Plays(rig), plays);
  EXPECT_FALSE(GameContext::isReplay);
  rig.RemoveData();
}

TEST(WholeRun, AClearWithoutNextStageDataOpensTheToBeContinuedMenu) {
  WholeRunRig rig("content_end", {{3, "[]", 60, ""}});
  ASSERT_TRUE(rig.booted);
  GameContext::startStage = 3;
  rig.Manager().StartGame();
  ASSERT_TRUE(rig.engine->FramesUntil(
      [&] { return rig.Controller() && rig.Controller()->GetState() == GameControllerState::LoadingStage_NoMoreStage; },
      kLongWait));
  EXPECT_EQ(rig.Controller()->GetStageId(), 4);
  EXPECT_EQ(PlayerStatus::clearedStages, std::vector<std::int32_t>{3});
  EXPECT_TRUE(Hud(rig)->pauseMenu_ToBeContinue->IsOpen());
  EXPECT_TRUE(GameContext::isPaused);
  rig.engine->Frames(30);
  EXPECT_EQ(rig.Controller()->GetState(), GameControllerState::LoadingStage_NoMoreStage);

  // The menu's replay saving writes the run into the chosen slot.
  PauseMenuCtrl_ToBeContinue* menu = Hud(rig)->pauseMenu_ToBeContinue.Get();
  MenuButton* save = menu->FindButton("btn_SaveReplayAndReturnToTitle");
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(PauseMenuCtrlBase::IsButtonVisible(save));
  save->GetButton()->onClick.Invoke();
  auto* replaySave = rig.Ui().GetPanel<Qvn_Panel_ReplaySave>();
  ASSERT_TRUE(rig.engine->FramesUntil([&] { return replaySave->IsShowing(); }, 120));
  ASSERT_TRUE(rig.engine->FramesUntil([&] { return testing::SaveReplayAs(*replaySave, 2, "Tbc"); }, 60));
  ASSERT_TRUE(rig.engine->FramesUntil([&] { return rig.AtTitle(); }, kLongWait));
  EXPECT_TRUE(eng::Files::Exists(SavePaths::GetReplayFilePath(ReplayFileStore::GetSlotFileName(2))));
  rig.RemoveData();
}

}  // namespace
}  // namespace qv
