#include <gtest/gtest.h>

#include <string>

#include "stage_run_support.h"

namespace qv {
namespace {

using namespace stage_run;

// Stage 5's clear bonus; the clear leads on to stage 6, left out here, so the
// run ends in the to-be-continued menu.
constexpr const char* kClearBonus = "50000000";

// Stage 5 on Normal, started at stage 5, in stretches that run side by side:
// together the lantern and warden waves, Mivo at the gate with her dialog,
// every attack of Zelpa and her dialogs.
TEST(StageFiveRun, TheWavesBeforeMivoFromTheTitleToAClearAndTheirReplayEndAlike) {
  RecordAndReplay(StageStretch(5, Mark::Start, Mark::MidBoss), kClearBonus);
}

TEST(StageFiveRun, MivoWithHerDialogAndTheWavesAfterHerToAClearAndTheirReplayEndAlike) {
  RecordAndReplay(StageStretch(5, Mark::MidBoss, Mark::FinalBoss), kClearBonus);
}

class StageFiveRunZelpa : public ::testing::TestWithParam<Attack> {};

TEST_P(StageFiveRunZelpa, HerLivesWithHerDialogsToTheClearAndTheirReplayEndAlike) {
  RecordAndReplay(StageStretch(5, Mark::FinalBoss, Mark::End, GetParam()), kClearBonus);
}

INSTANTIATE_TEST_SUITE_P(StageFiveRun, StageFiveRunZelpa,
                         ::testing::Values(Attack{0, kWholeLives}, Attack{1, kWholeLives}, Attack{2, kWholeLives},
                                           Attack{3, kWholeLives, 2}, Attack{5, kWholeLives}),
                         [](const ::testing::TestParamInfo<Attack>& info) {
                           return "Lives" + std::to_string(info.param.life + 1) + "To" +
                                  std::to_string(info.param.life + info.param.lives);
                         });

}  // namespace
}  // namespace qv
