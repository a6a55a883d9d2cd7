// Practice from the title: the menus' way through difficulty, character and
// stage choice into a run at the chosen stage with the practice start
// values, the ordinary runs after it back at their own start stages, and
// what a practice run and its replay leave in the save.

#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "menus/character_select_menu.h"
#include "menus/stage_select_menu.h"
#include "menus/title_menu.h"
#include "presentation/hud_links.h"
#include "save_panel_steps.h"
#include "tests/menus/menu_test_support.h"
#include "whole_run_support.h"

namespace qv {
namespace {

constexpr int kLongWait = 60 * 20;
using Key = eng::KeyCode;

std::string Selected() {
  eng::EventSystem* es = eng::EventSystem::current();
  eng::GameObject* go = es ? es->currentSelectedGameObject() : nullptr;
  return go ? go->GetName() : std::string();
}

class PracticeWalk {
 public:
  explicit PracticeWalk(WholeRunRig& rig) : rig(rig), engine(*rig.engine) {}
  Qvn_Panel_MainMenu* Title() { return rig.Ui().GetPanel<Qvn_Panel_MainMenu>(); }
  // The title back and settled on its first button.
  bool AtTitleButtons() {
    return engine.FramesUntil([&] { return rig.AtTitle() && Selected() == "btn_gamestart"; }, kLongWait);
  }
  void Tap(Key k) { testing::TapKey(engine, *rig.keys, k); }
  // An arrow, then past the guard that drops a click right after a selection.
  void Move(Key k) {
    Tap(k);
    testing::RunSeconds(engine, 0.3);
  }
  // Until the title takes keys again, then past the tap guard.
  bool Settle() {
    const bool ok = engine.FramesUntil([&] { return Title()->AcceptsInput(); }, 60 * 5);
    testing::RunSeconds(engine, 0.3);
    return ok;
  }
  // Z on the selected control, then the next screen settled.
  bool Confirm() {
    Tap(Key::Z);
    return Settle();
  }
  bool RunStarted() {
    return engine.FramesUntil(
        [&] {
          return rig.Controller() && rig.Controller()->GetState() != GameControllerState::None && !Title()->IsShowing();
        },
        kLongWait);
  }
  void BackToTitle() {
    HudLinks::returnToTitle.Invoke();
    ASSERT_TRUE(AtTitleButtons());
    testing::RunSeconds(engine, 0.3);
  }

  WholeRunRig& rig;
  eng::EngineTestScope& engine;
};

TEST(PracticeRun, TheMenusStartPracticeAtTheChosenStageAndTheNextOrdinaryRunsAtTheirOwnStart) {
  WholeRunRig rig("practice_walk", {{1, "[]", 0, "bgm_st01"}, {2, "[]", 0, ""}});
  ASSERT_TRUE(rig.booted);
  // An earlier ordinary run of Velda on Normal reached stage 2.
  rig.Store().GetOrAddPlayedStage(1, PlayerCharacter::Velda, GameRank::Normal).bossState = StageBossState::Defeated;
  rig.Store().GetOrAddPlayedStage(2, PlayerCharacter::Velda, GameRank::Normal);
  PracticeWalk walk(rig);
  ASSERT_TRUE(walk.AtTitleButtons());
  testing::RunSeconds(*rig.engine, 0.3);

  // Down skips the locked Extra start.
  walk.Move(Key::DownArrow);
  ASSERT_EQ(Selected(), "btn_practice");
  ASSERT_TRUE(walk.Confirm());
  EXPECT_TRUE(GameContext::isPracticeMode);
  ASSERT_EQ(Selected(), "Normal");
  ASSERT_TRUE(walk.Confirm());
  ASSERT_EQ(Selected(), "btn_ok");
  ASSERT_TRUE(walk.Confirm());
  Qvn_Panel_MainMenu* title = walk.Title();
  ASSERT_TRUE(title->stageSelectMenuCtrl->GetGameObject()->ActiveSelf());
  EXPECT_EQ(title->menuTitleCtrl->currentTitle, Qvn_MenuTitleType::StageSelect);
  EXPECT_FALSE(title->characterSelectMenuCtrl->okShown);
  EXPECT_EQ(Selected(), "btn_stage1");

  // X goes back to the carousel; OK opens the choice again.
  walk.Tap(Key::X);
  ASSERT_TRUE(walk.Settle());
  EXPECT_EQ(Selected(), "btn_ok");
  EXPECT_EQ(title->menuTitleCtrl->currentTitle, Qvn_MenuTitleType::PlayerSelect);
  ASSERT_TRUE(walk.Confirm());
  // Right: Boss 1 (met); down: no boss below was met; left and down: Stage 2.
  const int shown = title->characterSelectMenuCtrl->currentIndex;
  walk.Move(Key::RightArrow);
  EXPECT_EQ(Selected(), "btn_boss1");
  EXPECT_EQ(title->characterSelectMenuCtrl->currentIndex, shown) << "the carousel ignores the arrows meanwhile";
  walk.Move(Key::DownArrow);
  EXPECT_EQ(Selected(), "btn_boss1") << "no boss entry below is open";
  walk.Move(Key::LeftArrow);
  walk.Move(Key::DownArrow);
  ASSERT_EQ(Selected(), "btn_stage2");
  GameContext::practiceMode = PracticeMode::Boss;  // left by an earlier run
  walk.Tap(Key::Z);
  ASSERT_TRUE(walk.RunStarted());
  ASSERT_TRUE(rig.engine->FramesUntil([&] { return rig.Playing(2); }, kLongWait));
  EXPECT_TRUE(GameContext::isPracticeMode);
  EXPECT_EQ(GameContext::startStage, 2);
  EXPECT_EQ(GameContext::practiceMode, PracticeMode::Stage);
  EXPECT_EQ(GameContext::gameRank, GameRank::Normal);
  EXPECT_EQ(PlayerStatus::lifeCount, 8);
  EXPECT_EQ(PlayerStatus::spellcardCount, 3);
  EXPECT_EQ(PlayerStatus::power, 300);
  ASSERT_NO_FATAL_FAILURE(walk.BackToTitle());

  // Game Start after practice: stage 1 with the ordinary start values.
  ASSERT_TRUE(walk.Confirm());
  EXPECT_FALSE(GameContext::isPracticeMode);
  ASSERT_TRUE(walk.Confirm());
  walk.Tap(Key::Z);
  ASSERT_TRUE(walk.RunStarted());
  ASSERT_TRUE(rig.engine->FramesUntil([&] { return rig.Playing(1); }, kLongWait));
  EXPECT_EQ(GameContext::startStage, 1);
  EXPECT_EQ(PlayerStatus::lifeCount, 2);
  EXPECT_EQ(PlayerStatus::power, 100);
  // Practice once more, so that the Extra run below follows a practice run.
  rig.Store().UnlockExtraStage(PlayerCharacter::Taskel);
  ASSERT_NO_FATAL_FAILURE(walk.BackToTitle());
  walk.Move(Key::DownArrow);
  walk.Move(Key::DownArrow);
  ASSERT_EQ(Selected(), "btn_practice");
  ASSERT_TRUE(walk.Confirm());
  ASSERT_TRUE(walk.Confirm());
  ASSERT_TRUE(walk.Confirm());
  walk.Move(Key::DownArrow);
  walk.Move(Key::DownArrow);
  ASSERT_EQ(Selected(), "btn_stage2");
  walk.Tap(Key::Z);
  ASSERT_TRUE(walk.RunStarted());
  ASSERT_TRUE(rig.engine->FramesUntil([&] { return rig.Playing(2); }, kLongWait));
  ASSERT_NO_FATAL_FAILURE(walk.BackToTitle());

  // Extra Start after practice: the Extra stage, whatever practice left.
  walk.Move(Key::DownArrow);
  ASSERT_EQ(Selected(), "btn_extrastart");
  ASSERT_TRUE(walk.Confirm());
  EXPECT_FALSE(GameContext::isPracticeMode);
  ASSERT_EQ(Selected(), "Extra");
  ASSERT_TRUE(walk.Confirm());
  walk.Tap(Key::Z);
  ASSERT_TRUE(walk.RunStarted());
  EXPECT_EQ(GameContext::startStage, 100);
  EXPECT_EQ(rig.Controller()->GetStageId(), 100);
  EXPECT_EQ(PlayerStatus::lifeCount, 2);
  rig.RemoveData();
}

// A boss of stage 6 met, fought with one card captured and defeated, as the
// boss scripts would raise it.
void FightTheBossOnTheRecord() {
  GameEvents::BossSpawn.Invoke({});
  GameEvents::BossSpellStart.Invoke({"6-1"});
  GameEvents::BossSpellGetBonus.Invoke({"6-1"});
  GameEvents::BossDefeated.Invoke({});
}

TEST(PracticeRun, PracticeCountsCardsPlaysAndTimeButNoProgressClearOrScoreAndItsReplayCountsNothing) {
  WholeRunRig rig("practice_split", {{6, "[]", 60, ""}});
  ASSERT_TRUE(rig.booted);
  auto& engine = *rig.engine;
  const auto velda = PlayerCharacter::Velda;
  const auto normal = GameRank::Normal;
  GameContext::isPracticeMode = true;
  GameContext::practiceMode = PracticeMode::Boss;
  GameContext::startStage = 6;
  rig.Manager().StartGame();
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.Playing(6); }, kLongWait));
  // As if stages 1 to 5 had been cleared in this run: the clear of 6 is an all-clear.
  PlayerStatus::clearedStages = {1, 2, 3, 4, 5};
  FightTheBossOnTheRecord();

  auto* scoreSave = rig.Ui().GetPanel<Qvn_Panel_ScoreSave>();
  auto* replaySave = rig.Ui().GetPanel<Qvn_Panel_ReplaySave>();
  ASSERT_TRUE(PressZThroughTheEnding(engine, *rig.keys, kLongWait));
  ASSERT_TRUE(engine.FramesUntil([&] { return replaySave->IsShowing(); }, kLongWait));
  EXPECT_TRUE(PlayerStatus::AreAllStagesCleared());
  EXPECT_GT(PlayerStatus::score, 0);
  EXPECT_FALSE(scoreSave->IsShowing()) << "practice offers no score entry";
  ASSERT_TRUE(engine.FramesUntil([&] { return testing::SaveReplayAs(*replaySave, 1, "practice"); }, 60));
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.AtTitle(); }, kLongWait));

  PlayerSaveStore& store = rig.Store();
  EXPECT_FALSE(store.HasPlayedStage(6, velda, normal));
  EXPECT_TRUE(store.GetData()->playedStageDatas.empty());
  EXPECT_TRUE(store.GetScores(velda, normal).empty());
  const PlayInfoData* info = store.FindPlayInfo(velda, normal);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->playCount, 1);
  EXPECT_EQ(info->allClearCount, 0);
  EXPECT_EQ(info->allClearCount_NoContinue, 0);
  EXPECT_GE(info->totalPlayTime, 5) << "the boss at 60, the fight, the clear, the ending";
  const SpellPlayInfoData* card = store.FindSpellPlayInfo(velda, normal, "6-1");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->playCount, 1);
  EXPECT_EQ(card->bonusCount, 1);

  // The replay of that run, started from the title, changes nothing.
  const PlayerSaveData before = *store.GetData();
  GameContext::isPracticeMode = false;
  GameContext::startStage = 6;
  rig.Manager().StartReplay(ReplayFileStore::GetSlotFileName(1));
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.Playing(6); }, kLongWait));
  EXPECT_TRUE(GameContext::isPracticeMode) << "from the replay's header";
  EXPECT_EQ(GameContext::practiceMode, PracticeMode::Boss);
  EXPECT_EQ(PlayerStatus::lifeCount, 8);
  EXPECT_EQ(PlayerStatus::power, 400);
  FightTheBossOnTheRecord();
  ASSERT_TRUE(PressZThroughTheEnding(engine, *rig.keys, kLongWait));
  ASSERT_TRUE(engine.FramesUntil([&] { return rig.AtTitle(); }, kLongWait));
  EXPECT_FALSE(scoreSave->IsShowing());
  EXPECT_EQ(*store.GetData(), before);
  rig.RemoveData();
}

}  // namespace
}  // namespace qv
