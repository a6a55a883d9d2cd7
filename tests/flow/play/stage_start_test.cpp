/*
 * Starting a stage is checked with real stage data: profiles are compiled into barrage groups,
 * emitters begin at the requested frame, and the music seeks to the matching second. Some tests
 * call the static loading and emitter helpers directly, while others go through OnStageStart,
 * which needs the stage data set beforehand and also raises the start event and turns input and
 * spell cards on.
 */
#include <gtest/gtest.h>

#include <set>

#include "barrage/enemy_object_cs.h"
#include "barrage/stage_data.h"
#include "engine/fields.h"
#include "flow/game_controller.h"
#include "play_rig.h"
#include "presentation/sound_mgr.h"
#include "stg/game_context_published.h"
#include "stg/game_events.h"
#include "stg/game_input.h"
#include "stg/player_status.h"

namespace qv {
namespace {

TEST(StageStart, EveryDifficultyOfStageOneLoadsAndItsWavesBringEnemies) {
  for (GameRank rank : {GameRank::Easy, GameRank::Normal, GameRank::Hard, GameRank::Lunatic}) {
    PlayRig rig;
    auto data = GameController::LoadStageData(rank, 1);
    ASSERT_TRUE(data) << static_cast<int>(rank);
    // A profile that fails to compile is left out of the result, so equal sizes mean that all of
    // the stage's profiles compiled.
    ASSERT_EQ(data->CompileProfiles(rig.factories.compiler).size(), data->stageProfiles.size());
    EXPECT_GT(GameController::StartStageEmitters(*data, 0), 0);
    rig.Step(130);
    EXPECT_GT(rig.Controller().enemyList.liveCount, 0) << static_cast<int>(rank);
  }
}

TEST(StageStart, AProfileThatFailsIsSkippedAndTheOthersKeepTheirGroups) {
  PlayRig rig;
  StageData data;
  eng::ReadFields(
      eng::ParseJson(R"({"stageProfiles": ["Barrages/demo", "Barrages/no_such_profile", "Barrages/demo"]})"), data);
  const auto compiled = data.CompileProfiles(rig.factories.compiler);
  ASSERT_EQ(compiled.size(), 2u);
  // The group id is the profile's position in the list, counted from 1. The failed second entry
  // keeps its number, so the third gets 3 and not 2, and the emitters below carry the same ids.
  EXPECT_EQ(compiled[0].groupId, 1);
  EXPECT_EQ(compiled[1].groupId, 3);
  GameController::StartStageEmitters(data, 0);
  std::set<int> groups;
  for (EmitterObject* e : rig.Controller().emitterList)
    if (e) groups.insert(e->GetGroupId());
  EXPECT_EQ(groups, (std::set<int>{1, 3}));
}

TEST(StageStart, AStageStartedAtAFrameAboveZeroStartsItsEmittersThere) {
  PlayRig rig;
  GameController* controller = rig.stage.controller;
  controller->SetStageId(1);
  controller->SetStageData(GameController::LoadStageData(GameRank::Normal, 1));
  std::int32_t raised = -1;
  const auto sub = GameEvents::StageStart.Add([&](const StageStartArgs& a) { raised = a.stageID; });
  // Both switches are turned off first, so finding them on afterwards proves that the stage start
  // did it.
  PlayerStatus::spellcardEnabled = false;
  GameInput::inputEnabled = false;
  controller->OnStageStart(false, 300);
  GameEvents::StageStart.Remove(sub);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(controller->GetState(), GameControllerState::Play);
  EXPECT_TRUE(PlayerStatus::spellcardEnabled);
  EXPECT_TRUE(GameInput::inputEnabled);
  EXPECT_EQ(GameContext::stageDirector->GetFrame(), 300);
  int emitters = 0;
  for (EmitterObject* e : rig.Controller().emitterList) {
    if (!e) continue;
    ++emitters;
    // No step has run since the start, so the 300 was given to the emitters directly and not
    // reached by counting.
    EXPECT_EQ(static_cast<EmitterObject_CS*>(e)->cycleFrame, 300);
  }
  EXPECT_GT(emitters, 0);
}

TEST(StageStart, TheStageMusicStartsAtTheSecondOfTheStartFrameAndWaitsToSnapToTheClock) {
  PlayRig rig;
  SoundMgr* sound = rig.stage.sound;
  sound->LoadBGMProfiles();
  auto profile = sound->FindBGMProfile("bgm_St01");
  ASSERT_NE(profile, nullptr);
  ASSERT_EQ(profile->timeType, BGMTimeType::TimeSamples);
  GameController* controller = rig.stage.controller;
  controller->SetStageId(1);
  // Works on a copy, so that naming the music does not alter the loaded stage data.
  auto data = std::make_shared<StageData>(*GameController::LoadStageData(GameRank::Normal, 1));
  data->bgmName = "bgm_St01";
  controller->SetStageData(data);
  // 600 frames at 60 per second are 10 seconds, or 10 * 44100 = 441000 samples past the start of
  // the piece.
  controller->OnStageStart(false, 600);
  BGMPlayer* stage = sound->GetChannelPlayer(BGMChannel::Stage);
  EXPECT_TRUE(sound->IsPlayingBGM(BGMChannel::Stage, "bgm_St01"));
  EXPECT_TRUE(stage->FrameSyncPending());
  // Ten seconds past the piece's own start.
  EXPECT_EQ(stage->StartSample(), static_cast<std::int32_t>(profile->startTime));
  EXPECT_EQ(stage->Source()->TimeSamples(), static_cast<int>(profile->startTime) + 10 * 44100);
  controller->StopStage();
  EXPECT_FALSE(stage->IsPlaying());
}

}  // namespace
}  // namespace qv
