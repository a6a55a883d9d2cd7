#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/ui/event_system.h"
#include "menus/title_menu.h"
#include "presentation/hud_links.h"
#include "presentation/menu_widgets.h"
#include "stage_run_support.h"
#include "tests/menus/menu_test_support.h"
#include "whole_run_support.h"

namespace qv {
namespace {

using namespace stage_run;

struct Carried {
  int first, last;
};

void PrintTo(const Carried& c, std::ostream* os) { *os << "stages " << c.first << " to " << c.last; }

class StagesCarriedRun : public ::testing::TestWithParam<Carried> {};

// One run from the title through three stages, each cut to its waves after
// the mid-boss (or, without one, its second half) and a stand-in boss 900
// frames in: the score, lives, bombs and power go on from stage to stage,
// the replay holds a record per stage whose start is the state the stage
// began with, and playing it back begins every later stage in the same
// state, step for step.
TEST_P(StagesCarriedRun, ScoreLivesAndPowerCarryOnAndTheReplayStartsEachStageAsTheRunDid) {
  const Carried c = GetParam();
  const int count = c.last - c.first + 1;
  std::map<std::string, std::string> files;
  for (int stage = c.first; stage <= c.last; ++stage) {
    const bool midBoss = !ReadAsset(NormalDataPath(stage))["midBoss"]["template"].get<std::string>().empty();
    CutStage(stage, midBoss ? Mark::LaterWaves : Mark::Halfway, Mark::FinalBoss, std::nullopt, files, 900);
  }
  files[NormalDataPath(c.last + 1) + ".json"] = "";  // the run ends with its last stage
  DeterminismScenario s{"stages carried from the title", "", 1, Pilot, 60 * 60 * 6};
  s.fromTitleStage = c.first;
  s.ownStage = true;
  s.ownStageFiles = files;
  s.drawFrames = false;

  const DeterminismRun recorded = RunDeterminism(s, nullptr, s.keys);
  ASSERT_EQ(recorded.stageStarts.size(), std::size_t(count));
  EXPECT_TRUE(recorded.toBeContinued);
  ASSERT_EQ(recorded.recordedStages.size(), std::size_t(count));
  for (int i = 0; i < count; ++i) {
    const DeterminismRun::StageStart& start = recorded.stageStarts[i];
    EXPECT_EQ(start.stage, c.first + i);
    const ReplayPlayerDataArchive& kept = recorded.recordedStages[i].startPlayData;
    EXPECT_EQ(recorded.recordedStages[i].stageID, c.first + i);
    EXPECT_EQ(kept.score, start.score) << "stage " << c.first + i;
    EXPECT_EQ(kept.lifeCount, start.lives) << "stage " << c.first + i;
    EXPECT_EQ(kept.spellcardCount, start.bombStock) << "stage " << c.first + i;
    EXPECT_EQ(kept.power, start.power) << "stage " << c.first + i;
  }
  // Carried, not reset: each later stage starts with what the one before
  // it earned (its clear bonus at least).
  for (int i = 1; i < count; ++i) EXPECT_GT(recorded.stageStarts[i].score, recorded.stageStarts[i - 1].score);
  EXPECT_GT(recorded.stageStarts[count - 1].power, 100);

  const DeterminismRun replayed = RunDeterminism(s, &recorded.recorded, [](int step) { return step % 7 == 0 ? 1 : 2; });
  EXPECT_EQ(replayed.stageStarts, recorded.stageStarts);
  EXPECT_EQ(FirstMismatch(recorded.gameplayHashes, replayed.gameplayHashes), -1);
  EXPECT_EQ(replayed.score, recorded.score);
}

INSTANTIATE_TEST_SUITE_P(FromTheTitle, StagesCarriedRun, ::testing::Values(Carried{1, 3}, Carried{3, 5}),
                         [](const ::testing::TestParamInfo<Carried>& info) {
                           return "Stages" + std::to_string(info.param.first) + "To" + std::to_string(info.param.last);
                         });

std::string Selected() {
  eng::EventSystem* es = eng::EventSystem::current();
  eng::GameObject* go = es ? es->currentSelectedGameObject() : nullptr;
  return go ? go->GetName() : std::string();
}

// The title after the run: Extra Start is open, and it starts the Extra stage.
void ExtraStartOpens(WholeRunRig& rig, bool& started) {
  auto& engine = *rig.engine;
  Qvn_Panel_MainMenu* title = rig.Ui().GetPanel<Qvn_Panel_MainMenu>();
  auto settle = [&] {
    const bool ok = engine.FramesUntil([&] { return title->AcceptsInput(); }, 60 * 5);
    testing::RunSeconds(engine, 0.3);
    return ok;
  };
  ASSERT_TRUE(engine.FramesUntil([&] { return Selected() == "btn_gamestart"; }, 60 * 20));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(rig.Store().IsExtraStageAvailable());
  MenuButton* extra = title->menuButtonCtrl->Find("btn_extrastart");
  ASSERT_NE(extra, nullptr);
  EXPECT_TRUE(extra->GetButton()->IsInteractable());
  testing::TapKey(engine, *rig.keys, eng::KeyCode::DownArrow);
  testing::RunSeconds(engine, 0.3);
  ASSERT_EQ(Selected(), "btn_extrastart");
  testing::TapKey(engine, *rig.keys, eng::KeyCode::Z);
  ASSERT_TRUE(settle());
  ASSERT_EQ(Selected(), "Extra");
  testing::TapKey(engine, *rig.keys, eng::KeyCode::Z);
  ASSERT_TRUE(settle());
  testing::TapKey(engine, *rig.keys, eng::KeyCode::Z);
  started = engine.FramesUntil([&] { return rig.Playing(StageIds::Extra); }, 60 * 30);
  EXPECT_EQ(GameContext::startStage, StageIds::Extra);
  HudLinks::returnToTitle.Invoke();
  engine.FramesUntil([&] { return rig.AtTitle(); }, 60 * 20);
}

// The last two stages of a whole run: stages 1 to 4 each only a stand-in boss
// (they must be cleared for the Extra stage to open), stage 5 from its later
// waves and stage 6 from its second half, each to a stand-in boss. Stage 6's
// clear plays the ending, then the score is saved and the replay saved in
// slot 1, and the title opens Extra Start. The replay chosen in the title's
// browser from stage 5 plays stages 5 and 6 again step for step.
TEST(StagesCarriedRun, StagesFiveAndSixIntoTheEndingTheSavesAndTheTitleWithExtraStartOpen) {
  std::map<std::string, std::string> files;
  for (int stage = 1; stage <= 4; ++stage) CutStage(stage, Mark::FinalBoss, Mark::FinalBoss, std::nullopt, files);
  CutStage(5, Mark::LaterWaves, Mark::FinalBoss, std::nullopt, files, 900);
  CutStage(6, Mark::Halfway, Mark::FinalBoss, std::nullopt, files, 900);
  DeterminismScenario s{"stages 5 and 6 into the ending", "", 1, Pilot, 60 * 60 * 6};
  s.fromTitleStage = 1;
  s.ownStage = true;
  s.ownStageFiles = files;
  s.drawFrames = false;
  s.throughReplayBrowser = true;
  s.replayFromStage = 5;
  bool extraStarted = false;
  s.backAtTitle = [&](WholeRunRig& rig) { ExtraStartOpens(rig, extraStarted); };

  const DeterminismRun recorded = RunDeterminism(s, nullptr, s.keys);
  ASSERT_EQ(recorded.stageStarts.size(), 6u);
  EXPECT_FALSE(recorded.toBeContinued);
  EXPECT_EQ(recorded.savedReplayName, "harness");
  EXPECT_TRUE(extraStarted);
  ASSERT_EQ(recorded.recordedStages.size(), 6u);

  const DeterminismRun replayed = RunDeterminism(s, &recorded.recorded, [](int step) { return step % 7 == 0 ? 1 : 2; });
  ASSERT_EQ(replayed.stageStarts.size(), 2u);
  EXPECT_EQ(replayed.stageStarts[0], recorded.stageStarts[4]);
  EXPECT_EQ(replayed.stageStarts[1], recorded.stageStarts[5]);
  const std::vector<std::uint64_t> lastTwo(recorded.gameplayHashes.begin() + long(recorded.stageFirstHash[4]),
                                           recorded.gameplayHashes.end());
  EXPECT_EQ(FirstMismatch(lastTwo, replayed.gameplayHashes), -1);
  EXPECT_EQ(replayed.score, recorded.score);
}

}  // namespace
}  // namespace qv
