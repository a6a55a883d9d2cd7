#include <gtest/gtest.h>

#include <string>

#include "stage_run_support.h"

namespace qv {

namespace {

using namespace stage_run;

// Stage 4 on Normal, started at stage 4, in stretches that run side by side:
// together the fox-fire and mask waves in two halves, then each of Fennix's
// lives with her dialogs (her copied cards are Velda's, the pilot's). Its
// clear pays 40,000,000.
TEST(StageFourRun, TheFirstHalfOfTheWavesToAClearAndItsReplayEndAlike) {
  RecordAndReplay(StageStretch(4, Mark::Start, Mark::Halfway), "40000000");
}

TEST(StageFourRun, TheSecondHalfOfTheWavesToAClearAndItsReplayEndAlike) {
  RecordAndReplay(StageStretch(4, Mark::Halfway, Mark::FinalBoss), "40000000");
}

class StageFourRunFennix : public ::testing::TestWithParam<int> {};

TEST_P(StageFourRunFennix, OneLifeWithHerDialogsToTheClearAndItsReplayEndAlike) {
  RecordAndReplay(StageStretch(4, Mark::FinalBoss, Mark::End, Attack{GetParam(), kWholeLives}), "40000000");
}

INSTANTIATE_TEST_SUITE_P(StageFourRun, StageFourRunFennix, ::testing::Range(0, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Life" + std::to_string(info.param + 1);
                         });

}  // namespace
}  // namespace qv
