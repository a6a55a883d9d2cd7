/*
 * Changes the static run counters in PlayerStatus and checks both the stored values and what
 * reaches the HUD's score panel, the star gauge and the player's plane. Because the state is
 * static, the fixture writes the same starting values before and after each test. Tests then set
 * the fields they need directly, call a mutator and read the result back. MakeHud and MakePlane
 * add the receivers on request, and without them the mutators run with nobody listening. The HUD
 * is reached through the UI manager, the plane through GameContext::player.
 */
#include "stg/player_status.h"

#include <gtest/gtest.h>

#include "actors/my_plane_buff_controller.h"
#include "engine/log.h"
#include "engine/testing.h"
#include "presentation/hud.h"
#include "presentation/sound_mgr.h"
#include "presentation/ui_mgr.h"
#include "stg/game_context_plane.h"
#include "stg/game_context_replay.h"
#include "stg/game_context_run.h"
#include "stg/my_plane_object.h"

namespace qv {
namespace {

// Reports Wenla whatever PlayerStatus::character holds, so a test can tell the live plane's answer
// from the stored one. Collisions do nothing, and level changes are only counted.
class TestPlane : public MyPlaneObject {
 public:
  int levelChanges = 0;
  PlayerCharacter GetCharacter() const override { return PlayerCharacter::Wenla; }
  void CheckCollisions(ObjList<BulletObject>&, ObjList<EnemyObject>&, ObjList<ItemObject>&) override {}

 protected:
  void OnPowerLevelChanged() override { ++levelChanges; }
};

// Process-start values, so every test starts from the same run state.
void ResetStatus() {
  PlayerStatus::character = PlayerCharacter::Velda;
  PlayerStatus::lifeCount = 2;
  PlayerStatus::lifeFragmentCount = 0;
  PlayerStatus::spellcardCount = 3;
  PlayerStatus::spellcardFragmentCount = 0;
  PlayerStatus::borderMax = 0;
  PlayerStatus::borderCount = 0;
  PlayerStatus::power = 100;
  PlayerStatus::starPoint = 0;
  // Red is the value at process start, whereas ResetForNewRun sets green, so the two resets are
  // not interchangeable.
  PlayerStatus::starPointType = StarShardColor::Red;
  PlayerStatus::score = 0;
  PlayerStatus::maxItemScore = 0;
  PlayerStatus::graze = 0;
  PlayerStatus::greenPoint = 0;
  PlayerStatus::scoreRate = 0;
  PlayerStatus::continuePlay = 0;
  PlayerStatus::clearedStages.clear();
  // These belong to GameContext but decide the results of ResetForNewRun and SetBorderMaxForStage,
  // so they are reset along with the counters.
  GameContext::isPracticeMode = false;
  GameContext::startStage = 1;
  GameContext::gameRank = GameRank::Easy;
}

class PlayerStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatus();
    UIMgr::ResetTypeForTesting();
  }
  void TearDown() override {
    UIMgr::ResetTypeForTesting();
    ResetStatus();
  }

  // A UI root with the HUD panel, its score panel and star gauge.
  void MakeHud() {
    auto* root = eng::GameObject::Create("UI Root");
    auto* panelGo = eng::GameObject::Create("Panel_PlayUI");
    panelGo->GetTransform()->SetParent(root->GetTransform());
    hud_ = panelGo->AddComponent<Panel_PlayUI>();
    score_ = panelGo->AddComponent<ScorePanelCtrl>();
    bar_ = panelGo->AddComponent<StarPointBarCtrl>();
    hud_->scorePanel = score_;
    hud_->starPointBar = bar_;
    // The manager comes last because it registers the panels it finds below its root when it
    // starts.
    root->AddComponent<UIMgr>();
    // A failed ASSERT leaves only this helper, which must return void for the macro to compile.
    // The calling test would carry on.
    ASSERT_EQ(UIMgr::PeekInstance()->GetPanel<Panel_PlayUI>(), hud_);
  }
  TestPlane* MakePlane() {
    auto* go = eng::GameObject::Create("plane");
    plane_ = go->AddComponent<TestPlane>();
    buffs_ = go->AddComponent<MyPlaneBuffController>();
    // The buff controller is linked before Initialize, so the plane is never initialised without
    // it.
    plane_->buffController = buffs_;
    plane_->Initialize();
    // This makes the plane visible to code that holds no pointer to it, such as
    // GetCurrentPlaneType.
    GameContext::player = plane_;
    return plane_;
  }

  eng::EngineTestScope engine_;
  // These stay null until MakeHud or MakePlane has run, and the fixture does not delete what they
  // point to.
  Panel_PlayUI* hud_ = nullptr;
  ScorePanelCtrl* score_ = nullptr;
  StarPointBarCtrl* bar_ = nullptr;
  TestPlane* plane_ = nullptr;
  MyPlaneBuffController* buffs_ = nullptr;
};

TEST_F(PlayerStatusTest, ScoreIsTruncatedToTensAndClamped) {
  // The amount is cut to tens toward zero, not the sum: 100 with -15 becomes 100 - 10 = 90, where
  // cutting 85 would give 80. The total is then clamped to 0 through 9'999'999'999. From that top,
  // -5 is cut to 0 and changes nothing, although the score is no multiple of ten.
  const struct {
    std::int64_t start, add, expected;
  } cases[] = {
      {0, 15, 10},
      {100, -15, 90},
      {0, -15, 0},
      {9'999'999'990, 15, 9'999'999'999},
      {9'999'999'990, 10, 9'999'999'999},  // not a multiple of 10 at the top
      {9'999'999'999, -5, 9'999'999'999},
      {0, INT64_MAX, 9'999'999'999},
      {5'000, INT64_MIN, 0},
      {0, 9, 0},
  };
  for (const auto& c : cases) {
    PlayerStatus::score = c.start;
    PlayerStatus::AddScore(c.add);
    EXPECT_EQ(PlayerStatus::score, c.expected) << c.start << " + " << c.add;
  }
}

TEST_F(PlayerStatusTest, LifeAndBombFragments) {
  // Five fragments make a life, and several can come from one call: 12 fragments from none are two
  // lives with 2 left over. Reaching eight lives discards the rest, so even INT32_MAX ends at 8
  // and 0.
  const struct {
    int lives, fragments, add;
    int expectLives, expectFragments;
    bool gained;
  } lifeCases[] = {
      {2, 4, 1, 3, 0, true},   // the fifth fragment makes a life
      {7, 4, 1, 8, 0, true},   // and at the top the rest is dropped
      {8, 3, 1, 8, 3, false},  // full: ignored
      {2, 0, 1, 2, 1, false}, {2, 0, 12, 4, 2, true}, {7, 0, INT32_MAX, 8, 0, true},
  };
  for (const auto& c : lifeCases) {
    PlayerStatus::lifeCount = c.lives;
    PlayerStatus::lifeFragmentCount = c.fragments;
    // The flag starts as the opposite of what is expected, so a call that fails to write it is
    // caught in both directions.
    bool gained = !c.gained;
    PlayerStatus::AddLifeFragments(c.add, &gained);
    EXPECT_EQ(PlayerStatus::lifeCount, c.expectLives) << c.lives << "/" << c.fragments << " + " << c.add;
    EXPECT_EQ(PlayerStatus::lifeFragmentCount, c.expectFragments) << c.lives << "/" << c.fragments;
    EXPECT_EQ(gained, c.gained) << c.lives << "/" << c.fragments;
  }
  // Bombs need four fragments, one fewer than lives, so 3 + 1 already completes one.
  PlayerStatus::spellcardCount = 3;
  PlayerStatus::spellcardFragmentCount = 3;
  bool gained = false;
  PlayerStatus::AddSpellcardFragments(1, &gained);
  EXPECT_TRUE(gained);
  EXPECT_EQ(PlayerStatus::spellcardCount, 4);
  EXPECT_EQ(PlayerStatus::spellcardFragmentCount, 0);
}

TEST_F(PlayerStatusTest, WholeLivesAndBombsStayWithinZeroToEight) {
  PlayerStatus::lifeCount = 7;
  // The result is true when at least something was gained: of the five lives only one fits, and
  // that counts. At eight nothing fits, and the result is false.
  EXPECT_TRUE(PlayerStatus::AddLives(5));
  EXPECT_EQ(PlayerStatus::lifeCount, 8);
  EXPECT_FALSE(PlayerStatus::AddLives(1));
  PlayerStatus::lifeCount = 0;
  PlayerStatus::LoseLife();
  EXPECT_EQ(PlayerStatus::lifeCount, 0);
  PlayerStatus::spellcardCount = 1;
  PlayerStatus::UseSpellcard();
  // The second use finds no bomb left and must stop at 0.
  PlayerStatus::UseSpellcard();
  EXPECT_EQ(PlayerStatus::spellcardCount, 0);
  EXPECT_TRUE(PlayerStatus::AddSpellcards(INT32_MAX));
  EXPECT_EQ(PlayerStatus::spellcardCount, 8);
  PlayerStatus::spellcardFragmentCount = 2;
  // The reset restores three bombs and also discards collected fragments.
  PlayerStatus::ResetSpellcards();
  EXPECT_EQ(PlayerStatus::spellcardCount, 3);
  EXPECT_EQ(PlayerStatus::spellcardFragmentCount, 0);
}

TEST_F(PlayerStatusTest, PowerIsClampedAndAlwaysReachesHudAndPlane) {
  MakeHud();
  MakePlane();
  PlayerStatus::power = 120;
  // 120 - 50 = 70 lies below the floor, so power stops at 100.
  PlayerStatus::AddPower(-50);
  EXPECT_EQ(PlayerStatus::power, 100);
  EXPECT_EQ(score_->GetShown().power, 100);

  const int refreshes = score_->RefreshCount();
  PlayerStatus::AddPower(0);  // changes nothing, still redraws and updates the plane
  EXPECT_EQ(score_->RefreshCount(), refreshes + 1);

  // The sound manager is created only now, so its queue holds nothing from the earlier power
  // changes.
  SoundMgr* sound = eng::GameObject::Create("sound")->AddComponent<SoundMgr>();
  PlayerStatus::AddPower(250);
  EXPECT_EQ(PlayerStatus::power, 350);
  // The level is the number of whole hundreds, 350 giving 3. The jump over several levels is
  // reported to the plane as one change.
  EXPECT_EQ(plane_->powerLevel, 3);
  EXPECT_EQ(plane_->levelChanges, 1);
  EXPECT_EQ(sound->QueuedSE(), (std::vector<std::string>{"se_powerup"}));
  PlayerStatus::AddPower(INT32_MAX);
  EXPECT_EQ(PlayerStatus::power, 400);
  EXPECT_TRUE(PlayerStatus::IsPowerMax());
  PlayerStatus::AddPower(10);  // at the top: nothing at all
  // The second change came from the step to 400. The call at the maximum added no third.
  EXPECT_EQ(plane_->levelChanges, 2);

  // A plane that is not alive is left alone.
  plane_->lifeState = PlaneLifeState::PreDead;
  PlayerStatus::AddPower(-300);
  EXPECT_EQ(plane_->powerLevel, 4);
}

TEST_F(PlayerStatusTest, GrazeRaisesThePointValueEveryTenth) {
  MakeHud();
  PlayerStatus::maxItemScore = 100;
  PlayerStatus::graze = 9;
  // Reaching a multiple of ten raises the point value by 10: 9 + 1 = 10 lifts 100 to 110, and 19 +
  // 1 = 20 lifts it to 120. The step to 21 adds nothing.
  PlayerStatus::AddGraze(1);
  EXPECT_EQ(PlayerStatus::maxItemScore, 110);
  PlayerStatus::graze = 19;
  PlayerStatus::AddGraze(1);
  EXPECT_EQ(PlayerStatus::maxItemScore, 120);
  PlayerStatus::AddGraze(1);
  EXPECT_EQ(PlayerStatus::maxItemScore, 120);
  EXPECT_EQ(score_->GetShown().graze, 21);
  EXPECT_EQ(score_->GetShown().maxPoint, 120);
  // 21 - 100 would be negative, so the counter stops at 0. The point value has the same floor.
  PlayerStatus::AddGraze(-100);
  EXPECT_EQ(PlayerStatus::graze, 0);
  PlayerStatus::AddMaxItemScore(-1000);
  EXPECT_EQ(PlayerStatus::maxItemScore, 0);
}

TEST_F(PlayerStatusTest, FullStarGaugeStartsTheBuffOnceUntilReset) {
  MakeHud();
  MakePlane();
  // The rank has to be set before the quota is computed. Hard allows three borders on stage 1, and
  // without a quota borderCount would stay at 0.
  GameContext::gameRank = GameRank::Hard;
  PlayerStatus::SetBorderMaxForStage(1, true);
  PlayerStatus::SetStarPointType(StarShardColor::Green);
  EXPECT_EQ(bar_->GetShownColor(), StarShardColor::Green);
  // 2990 + 50 passes the limit, so the gauge stops at 3000, and being full starts the buff.
  PlayerStatus::starPoint = 2990;
  PlayerStatus::AddStarPoints(50);
  EXPECT_EQ(PlayerStatus::starPoint, 3000);
  EXPECT_FLOAT_EQ(bar_->GetShownFill(), 1.0f);
  EXPECT_EQ(buffs_->GetBuffType(), StarBuffType::Green);
  EXPECT_EQ(buffs_->GetDuration(), 420);
  EXPECT_EQ(PlayerStatus::borderCount, 1);
  // The gauge is already full, so further points must neither start the buff again nor count
  // another border.
  PlayerStatus::AddStarPoints(50);
  PlayerStatus::AddStarPoints(50);
  EXPECT_EQ(PlayerStatus::borderCount, 1);
  // Ending the buff empties the gauge, which is what allows the next filling to count again.
  buffs_->ClearBuff();
  EXPECT_EQ(PlayerStatus::starPoint, 0);
  EXPECT_FLOAT_EQ(bar_->GetShownFill(), 0.0f);
  PlayerStatus::AddStarPoints(3000);
  EXPECT_EQ(PlayerStatus::borderCount, 2);
}

TEST_F(PlayerStatusTest, ContinueAndNewRunResets) {
  MakeHud();
  PlayerStatus::maxItemScore = 55'550;
  PlayerStatus::power = 170;
  PlayerStatus::continuePlay = 1;
  // A continue puts the point value at 100'000 and power at 400 whatever they were, but keeps the
  // number of continues, which the new run below clears.
  PlayerStatus::ResetForContinue();
  EXPECT_EQ(PlayerStatus::maxItemScore, 100'000);
  EXPECT_EQ(PlayerStatus::power, 400);
  EXPECT_EQ(PlayerStatus::continuePlay, 1);
  EXPECT_EQ(score_->GetShown().maxPoint, 100'000);
  EXPECT_EQ(score_->GetShown().lives, 2);

  PlayerStatus::ResetForNewRun();
  EXPECT_EQ(PlayerStatus::maxItemScore, 10'000);
  EXPECT_EQ(PlayerStatus::power, 100);
  EXPECT_EQ(PlayerStatus::lifeCount, 2);
  EXPECT_EQ(PlayerStatus::continuePlay, 0);
  EXPECT_EQ(PlayerStatus::starPointType, StarShardColor::Green);

  GameContext::isPracticeMode = true;
  // Pairs of start stage and expected power. The table rises from 100 over 300 to 400, and every
  // listed stage from 3 on, including 100, gets the maximum.
  const std::pair<int, int> practice[] = {{1, 100}, {2, 300}, {3, 400}, {6, 400}, {100, 400}};
  for (auto [stage, power] : practice) {
    GameContext::startStage = stage;
    PlayerStatus::ResetForNewRun();
    EXPECT_EQ(PlayerStatus::power, power) << stage;
    EXPECT_EQ(PlayerStatus::lifeCount, 8);
  }
}

TEST_F(PlayerStatusTest, BorderQuotaByDifficultyAndStage) {
  // Easy and Normal have no quota in these cases. Stage 100 counts only on Extra, which in turn
  // has none on stage 1.
  const struct {
    GameRank rank;
    int stage, quota;
  } cases[] = {{GameRank::Easy, 1, 0},     {GameRank::Normal, 4, 0},  {GameRank::Hard, 1, 3},
               {GameRank::Hard, 4, 8},     {GameRank::Lunatic, 6, 7}, {GameRank::Lunatic, 100, 0},
               {GameRank::Extra, 100, 10}, {GameRank::Extra, 1, 0}};
  for (const auto& c : cases) {
    GameContext::gameRank = c.rank;
    PlayerStatus::SetBorderMaxForStage(c.stage, true);
    EXPECT_EQ(PlayerStatus::borderMax, c.quota) << int(c.rank) << " stage " << c.stage;
  }
  GameContext::gameRank = GameRank::Normal;
  PlayerStatus::SetBorderMaxForStage(1, true);
  // A quota of 0 means that borders are not counted at all.
  PlayerStatus::AddBorder();
  EXPECT_EQ(PlayerStatus::borderCount, 0);
  // The first stage of a run keeps a restored count.
  GameContext::gameRank = GameRank::Hard;
  PlayerStatus::borderCount = 2;
  // The last argument decides whether the count starts over: false keeps the 2, while true clears
  // it, as the hidden HUD test shows when the lit borders drop to 0.
  PlayerStatus::SetBorderMaxForStage(2, false);
  EXPECT_EQ(PlayerStatus::borderCount, 2);
}

TEST_F(PlayerStatusTest, AHiddenHudFollowsEveryCounterButTheStageQuota) {
  MakeHud();
  hud_->GetGameObject()->SetActive(false);
  GameContext::gameRank = GameRank::Hard;
  PlayerStatus::SetBorderMaxForStage(1, true);
  // The quota itself is already 3 by now. Only the drawing was skipped, because the panel is
  // inactive.
  EXPECT_EQ(score_->GetShown().borderMax, 0);
  PlayerStatus::AddLives(1);
  PlayerStatus::AddBorder();
  EXPECT_EQ(score_->GetShown().lives, 3);
  EXPECT_EQ(score_->GetShown().borderLit, 1);
  EXPECT_EQ(score_->GetShown().borderMax, 3);  // the border redraw shows the quota too

  hud_->GetGameObject()->SetActive(true);
  // With the panel active the stage change is drawn at once, both the new quota and the cleared
  // count.
  PlayerStatus::SetBorderMaxForStage(4, true);
  EXPECT_EQ(score_->GetShown().borderMax, 8);
  EXPECT_EQ(score_->GetShown().borderLit, 0);
}

TEST_F(PlayerStatusTest, OnlyTheManagersHudIsRedrawn) {
  MakeHud();
  auto* stray = eng::GameObject::Create("stray HUD");
  // This panel is not below the manager's root and is not registered, so it must not receive
  // updates even though it is of the right class.
  stray->AddComponent<Panel_PlayUI>();
  auto* strayScore = stray->AddComponent<ScorePanelCtrl>();
  stray->GetComponent<Panel_PlayUI>()->scorePanel = strayScore;
  PlayerStatus::AddLives(1);
  EXPECT_EQ(score_->GetShown().lives, 3);
  EXPECT_EQ(strayScore->RefreshCount(), 0);
}

TEST_F(PlayerStatusTest, SnapshotRoundTripAndDamagedSnapshotsAreClamped) {
  PlayerStatus::lifeCount = 5;
  PlayerStatus::score = 123'450;
  PlayerStatus::starPointType = StarShardColor::Blue;
  PlayerStatus::scoreRate = 0.3f;
  // The snapshot is a separate value, so resetting the live counters afterwards leaves it intact.
  const ReplayPlayerDataArchive snap = PlayerStatus::CreateSnapshot();
  ResetStatus();
  PlayerStatus::RestoreSnapshot(&snap);
  EXPECT_EQ(PlayerStatus::lifeCount, 5);
  EXPECT_EQ(PlayerStatus::score, 123'450);
  EXPECT_EQ(PlayerStatus::starPointType, StarShardColor::Blue);
  EXPECT_FLOAT_EQ(PlayerStatus::scoreRate, 0.3f);
  // Null is accepted and leaves the current state as it is.
  PlayerStatus::RestoreSnapshot(nullptr);
  EXPECT_EQ(PlayerStatus::lifeCount, 5);

  eng::LogCapture log(eng::LogLevel::Warning);
  // Starting from the good snapshot keeps the damage to the fields changed below.
  ReplayPlayerDataArchive bad = snap;
  bad.lifeCount = 1000;
  bad.power = -7;
  bad.score = -1;
  bad.starPoint = 99'999;
  // No enumerator has this value, so the restore falls back to red and does not keep the blue of
  // the good snapshot.
  bad.starPointType = static_cast<StarShardColor>(77);
  PlayerStatus::RestoreSnapshot(&bad);
  EXPECT_EQ(PlayerStatus::lifeCount, 8);
  // The lower limit for power is 100, not 0, so -7 is raised to 100.
  EXPECT_EQ(PlayerStatus::power, 100);
  EXPECT_EQ(PlayerStatus::score, 0);
  EXPECT_EQ(PlayerStatus::starPoint, 3000);
  EXPECT_EQ(PlayerStatus::starPointType, StarShardColor::Red);
  EXPECT_TRUE(log.Contains("out of range"));
}

TEST_F(PlayerStatusTest, SettersWorkSilentlyWithoutTheHud) {
  // Neither a manager nor a plane exists here, so each call must skip its receivers and still
  // store the value.
  PlayerStatus::AddLives(1);
  PlayerStatus::AddPower(100);
  PlayerStatus::AddStarPoints(3000);  // no plane: no buff
  PlayerStatus::SetStarPointType(StarShardColor::Blue);
  EXPECT_EQ(PlayerStatus::lifeCount, 3);
  EXPECT_EQ(PlayerStatus::power, 200);
  EXPECT_EQ(PlayerStatus::starPoint, 3000);
}

TEST_F(PlayerStatusTest, ScoreWithContinuesAndClearedStages) {
  PlayerStatus::score = 1230;
  PlayerStatus::continuePlay = 3;
  // Scores grow in tens, which leaves the last digit free for the number of continues: 1230 + 3 =
  // 1233.
  EXPECT_EQ(PlayerStatus::GetScoreWithContinues(), 1233);
  EXPECT_FALSE(PlayerStatus::AreAllStagesCleared());
  // The order of the stages does not matter. Stage 2 is the one missing from 1 to 6.
  PlayerStatus::clearedStages = {3, 4, 5, 6, 1};
  EXPECT_FALSE(PlayerStatus::AreAllStagesCleared());
  PlayerStatus::clearedStages.push_back(2);
  EXPECT_TRUE(PlayerStatus::AreAllStagesCleared());
}

TEST_F(PlayerStatusTest, CurrentPlaneTypeFollowsTheLivePlane) {
  PlayerStatus::character = PlayerCharacter::Taskel;
  EXPECT_EQ(GameContext::GetCurrentPlaneType(), PlayerCharacter::Taskel);
  MakePlane();
  EXPECT_EQ(GameContext::GetCurrentPlaneType(), PlayerCharacter::Wenla);
  // The plane is gone when this returns, and GameContext::player tests false at once. The raw
  // plane_ pointer is not cleared and must not be used after this.
  eng::DestroyImmediate(plane_->GetGameObject());
  EXPECT_FALSE(GameContext::player);
  EXPECT_EQ(GameContext::GetCurrentPlaneType(), PlayerCharacter::Taskel);
  EXPECT_FALSE(GameContext::IsRecordingReplay());
}

}  // namespace
}  // namespace qv
