#include <gtest/gtest.h>

#include <map>
#include <string>

#include "stage_run_support.h"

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

}  // namespace
}  // namespace qv
