#include <gtest/gtest.h>

#include <string>

#include "stage_run_support.h"

namespace qv {
namespace {

using namespace stage_run;

// Stage 6 on Normal, started at stage 6, in stretches that run side by side:
// together the seraph and halo waves in two halves, then every attack of
// Havil. Each stretch ends in the ending; the clear bonus counts the lives
// and bombs left, so it is not compared.
TEST(StageSixRun, TheFirstHalfOfTheWavesToTheEndingAndItsReplayEndAlike) {
  RecordAndReplay(StageStretch(6, Mark::Start, Mark::Halfway), nullptr);
}

TEST(StageSixRun, TheSecondHalfOfTheWavesToTheEndingAndItsReplayEndAlike) {
  RecordAndReplay(StageStretch(6, Mark::Halfway, Mark::FinalBoss), nullptr);
}

class StageSixRunHavil : public ::testing::TestWithParam<Attack> {};

TEST_P(StageSixRunHavil, HerLivesToTheEndingAndTheirReplayEndAlike) {
  RecordAndReplay(StageStretch(6, Mark::FinalBoss, Mark::End, GetParam()), nullptr);
}

// Her four lives of two attacks, the survival card, the zenith card, the
// first two final cards together and the last, survived.
INSTANTIATE_TEST_SUITE_P(StageSixRun, StageSixRunHavil,
                         ::testing::Values(Attack{0, kWholeLives}, Attack{1, kWholeLives}, Attack{2, kWholeLives},
                                           Attack{3, kWholeLives}, Attack{4, kWholeLives}, Attack{5, kWholeLives},
                                           Attack{6, kWholeLives, 2}, Attack{8, kWholeLives}),
                         [](const ::testing::TestParamInfo<Attack>& info) {
                           return "Lives" + std::to_string(info.param.life + 1) + "To" +
                                  std::to_string(info.param.life + info.param.lives);
                         });

}  // namespace
}  // namespace qv
