#include <gtest/gtest.h>

#include <map>
#include <string>

#include "stage_run_support.h"

namespace qv {
namespace {

using namespace stage_run;

// One run from the title through stages 1, 2 and 3, each cut to its waves
// after the mid-boss and a stand-in boss 900 frames in: the score, lives,
// bombs and power go on from stage to stage, the replay holds a record per
// stage whose start is the state the stage began with, and playing it back
// begins every later stage in the same state, step for step.
TEST(StagesOneToThreeRun, ScoreLivesAndPowerCarryOnAndTheReplayStartsEachStageAsTheRunDid) {
  std::map<std::string, std::string> files;
  for (int stage = 1; stage <= 3; ++stage) CutStage(stage, Mark::LaterWaves, Mark::FinalBoss, std::nullopt, files, 900);
  files[NormalDataPath(4) + ".json"] = "";  // the run ends with stage 3
  DeterminismScenario s{"stages 1 to 3 from the title", "", 1, Pilot, 60 * 60 * 6};
  s.fromTitleStage = 1;
  s.ownStage = true;
  s.ownStageFiles = files;
  s.drawFrames = false;

  const DeterminismRun recorded = RunDeterminism(s, nullptr, s.keys);
  ASSERT_EQ(recorded.stageStarts.size(), 3u);
  EXPECT_TRUE(recorded.toBeContinued);  // stage 4 is left out
  ASSERT_EQ(recorded.recordedStages.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const DeterminismRun::StageStart& start = recorded.stageStarts[i];
    EXPECT_EQ(start.stage, i + 1);
    const ReplayPlayerDataArchive& kept = recorded.recordedStages[i].startPlayData;
    EXPECT_EQ(recorded.recordedStages[i].stageID, i + 1);
    EXPECT_EQ(kept.score, start.score) << "stage " << i + 1;
    EXPECT_EQ(kept.lifeCount, start.lives) << "stage " << i + 1;
    EXPECT_EQ(kept.spellcardCount, start.bombStock) << "stage " << i + 1;
    EXPECT_EQ(kept.power, start.power) << "stage " << i + 1;
  }
  // Carried, not reset: each later stage starts with what the one before
  // it earned (its clear bonus at least).
  EXPECT_GT(recorded.stageStarts[1].score, recorded.stageStarts[0].score);
  EXPECT_GT(recorded.stageStarts[2].score, recorded.stageStarts[1].score);
  EXPECT_GT(recorded.stageStarts[2].power, 100);

  const DeterminismRun replayed = RunDeterminism(s, &recorded.recorded, [](int step) { return step % 7 == 0 ? 1 : 2; });
  EXPECT_EQ(replayed.stageStarts, recorded.stageStarts);
  EXPECT_EQ(FirstMismatch(recorded.gameplayHashes, replayed.gameplayHashes), -1);
  EXPECT_EQ(replayed.score, recorded.score);
}

}  // namespace
}  // namespace qv
