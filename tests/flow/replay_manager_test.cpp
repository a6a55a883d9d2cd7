/*
 * Drives the shared ReplayManager through playback, recording and saving against a staged play
 * scene, and checks what reaches ReplayInput, GameContext, the play panel and the replay writer.
 * Stage() builds the records that playback tests feed in, while recording tests step the rig's
 * engine and read the records back. Since the manager is reached through GetInstance, the fixture
 * installs its writer, panel and control type before a test body runs. Order matters throughout:
 * the mode is chosen first, then a stage starts, then frames are stepped, because inputs are fed
 * and recorded by counted stage frame.
 */
#include "flow/replay_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/log.h"
#include "presentation/hud.h"
#include "presentation/ui_mgr.h"
#include "stage_test_support.h"
#include "stg/player_status.h"

namespace qv {
namespace {

// Each input entry is a bit mask of the keys held on one frame, so Z | X means both at once.
constexpr std::int32_t Z = static_cast<std::int32_t>(ReplayKey::KeyZ);
constexpr std::int32_t X = static_cast<std::int32_t>(ReplayKey::KeyX);

// Builds a record whose values reveal their origin: stage 3 gets seed 1003, and entry i gets the
// vector (i + 1, -(i + 1)), so entry 0 yields (1, -1).
StageReplayData Stage(std::int32_t id, std::vector<std::int32_t> inputs) {
  StageReplayData s;
  s.stageID = id;
  s.randomSeed = 1000 + id;
  s.joystickInputs.emplace();
  for (std::size_t i = 0; i < inputs.size(); ++i)
    s.joystickInputs->emplace_back(static_cast<float>(i + 1), -static_cast<float>(i + 1));
  // The move comes last because the loop above still needs the size of inputs.
  s.inputs = std::move(inputs);
  return s;
}

class ReplayManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UIMgr::ResetTypeForTesting();
    hud = eng::GameObject::Create("Panel_PlayUI")->AddComponent<Panel_PlayUI>();
    UIMgr::GetInstance()->RegisterPanel(hud);
    // Touchpad control makes a recording carry move vectors beside the key bits; the keyboard case
    // overrides it.
    GameContext::moveControl = MoveControlType::Touchpad;
    // Stands in for the replay store: it keeps a copy of what was saved and reports success, so
    // tests can inspect the saved data without a file.
    ReplayManager::GetInstance().SetReplayWriter([this](std::int32_t slot, const ReplayInfo& info) {
      written.push_back(info);
      return true;
    });
  }
  void TearDown() override { UIMgr::ResetTypeForTesting(); }

  ReplayManager& replay = ReplayManager::GetInstance();
  StageRig rig;
  Panel_PlayUI* hud = nullptr;
  std::vector<ReplayInfo> written;
};

TEST_F(ReplayManagerTest, PlaybackFeedsEntryPerFrameAndPromptsOnlyAfterTheLastStage) {
  // Two records, so running out of input in stage 3 must not prompt, while the end of stage 4
  // must.
  replay.StartPlayback({Stage(3, {Z, Z, 0, X, Z | X}), Stage(4, {X, 0, 0, Z})});
  ASSERT_EQ(replay.GetMode(), ReplayMode::Replay);
  ASSERT_TRUE(GameContext::isReplay);

  rig.StartStage(3, /*ignored seed*/ 5);
  EXPECT_EQ(StgRandom::GetSeed(), 1003);
  rig.engine.Frame();  // frame 1 uses entry 0
  // The three flags are held, pressed this frame and released this frame; Z in the first entry
  // therefore reads as a fresh press.
  EXPECT_EQ(ReplayInput::keyZ, (KeyStateInfo{true, true, false}));
  EXPECT_EQ(ReplayInput::GetVector(), eng::Vec2(1.0f, -1.0f));
  rig.engine.Frames(4);  // frame 5, the last entry
  EXPECT_EQ(ReplayInput::keyX.hasKey, true);
  EXPECT_EQ(replay.GetPlayer().GetLastFedFrame(), 5);
  rig.engine.Frames(3);  // longer than recorded: no keys, no vector
  EXPECT_EQ(rig.stage->GetFrame(), 8);
  EXPECT_FALSE(ReplayInput::keyZ.hasKey || ReplayInput::keyX.hasKey);
  EXPECT_EQ(ReplayInput::GetVector(), eng::Vec2(0.0f, 0.0f));
  // The stage has reached frame 8, but only five entries existed, so the last fed frame stays at
  // 5.
  EXPECT_EQ(replay.GetPlayer().GetLastFedFrame(), 5);
  EXPECT_FALSE(hud->IsPauseMenuOpen());  // stage 4 follows

  rig.EndStage();
  EXPECT_EQ(replay.GetPlaybackStageData(), nullptr);
  rig.engine.Frames(2);
  rig.StartStage(4, 5);
  rig.engine.Frames(3);
  EXPECT_FALSE(hud->IsPauseMenuOpen());
  rig.engine.Frame();  // frame 4 = the length of the inputs
  EXPECT_TRUE(hud->IsPauseMenuOpen());
  EXPECT_FALSE(hud->IsResumeAllowed());
  EXPECT_TRUE(GameContext::isPaused);
  // The pause sound played at once, not from the stage's queue.
  EXPECT_TRUE(rig.sound->QueuedSE().empty());
  EXPECT_TRUE(rig.sound->LastPlayedSE().empty());
  // The prompt pauses the game, so five more engine frames leave the stage at frame 4.
  rig.engine.Frames(5);
  EXPECT_EQ(rig.stage->GetFrame(), 4);
}

TEST_F(ReplayManagerTest, ClearedLastStageWithPromptOffAndStagesWithoutRecordShowNoPrompt) {
  replay.StartPlayback({Stage(6, {Z, Z})});
  rig.StartStage(6, 5);
  replay.DisableEndPrompt();  // the clear of stage 6 leads to the ending instead
  // Four frames run well past the two recorded entries, so a prompt would have shown by now.
  rig.engine.Frames(4);
  EXPECT_FALSE(hud->IsPauseMenuOpen());

  rig.EndStage();
  rig.StartStage(5, 77);  // no record: nothing fed, the fresh seed stands
  EXPECT_EQ(replay.GetPlaybackStageData(), nullptr);
  EXPECT_EQ(StgRandom::GetSeed(), 77);
  VirtualButtonState::keyZ = true;  // live input never reaches playback
  rig.engine.Frames(4);
  EXPECT_FALSE(ReplayInput::keyZ.hasKey);
  EXPECT_FALSE(hud->IsPauseMenuOpen());
}

TEST_F(ReplayManagerTest, UncountedStepsReleaseTheReplayedKeys) {
  replay.StartPlayback({Stage(1, {Z, Z, Z, Z}), Stage(2, {Z})});
  rig.StartStage(1, 5);
  rig.engine.Frames(2);
  ASSERT_TRUE(ReplayInput::keyZ.hasKey);
  rig.stage->StopFrameCount();
  rig.engine.Frame();
  // Entries remain for frames 3 and 4, yet a step without a counted frame feeds none: Z gets one
  // release edge here and is fully idle on the next step.
  EXPECT_EQ(ReplayInput::keyZ, (KeyStateInfo{false, false, true}));
  EXPECT_EQ(ReplayInput::GetVector(), eng::Vec2(0.0f, 0.0f));
  rig.engine.Frame();
  EXPECT_EQ(ReplayInput::keyZ, (KeyStateInfo{false, false, false}));
}

// Lower code reads the mode only through GameContext, so every change of
// mode must reach both flags.
TEST_F(ReplayManagerTest, EveryModeChangeIsPublishedInTheGameContext) {
  // The steps run in order and each starts from the mode the previous one left, so "save" depends
  // on the frames that "record" counted.
  const struct {
    const char* step;
    std::function<void()> run;
    bool replaying, recording;
  } steps[] = {
      {"record",
       [&] {
         replay.StartRecording();
         rig.StartStage(1, 5);
         rig.engine.Frames(2);
       },
       false, true},
      {"save",
       [&] {
         replay.SetReplayWriter([](std::int32_t, const ReplayInfo&) { return true; });
         replay.SaveReplay(0, "p");
       },
       false, false},
      {"play", [&] { replay.StartPlayback({Stage(1, {Z})}); }, true, false},
      {"record over playback", [&] { replay.StartRecording(); }, false, true},
      {"reset", [&] { replay.Reset(); }, false, false},
  };
  for (const auto& s : steps) {
    s.run();
    EXPECT_EQ(GameContext::isReplay, s.replaying) << s.step;
    EXPECT_EQ(GameContext::IsRecordingReplay(), s.recording) << s.step;
  }
}

TEST_F(ReplayManagerTest, AnEmptyReplayStartsNoPlayback) {
  // The capture must exist before the call, or the logged message would be missed.
  eng::LogCapture log;
  replay.StartPlayback({});
  EXPECT_EQ(replay.GetMode(), ReplayMode::None);
  EXPECT_FALSE(GameContext::isReplay);
  EXPECT_TRUE(log.Contains("StartPlayback"));
}

TEST_F(ReplayManagerTest, RecordingKeepsOneRecordPerPlayedStageWithItsHits) {
  PlayerStatus::ResetForNewRun();
  replay.StartRecording();
  rig.engine.Frames(3);  // loading: nothing recorded
  rig.StartStage(1, 4321);
  VirtualButtonState::keyZ = true;
  rig.engine.Frames(10);
  // A hit is stored under the current count of recorded frames: 10 here, and 15 after five more
  // frames.
  replay.RecordPlayerHit();
  rig.engine.Frames(5);
  replay.RecordPlayerHit();
  ASSERT_EQ(replay.GetRecordedFrameCount(), 15);
  rig.EndStage();
  // Frames after the stage end must add neither input nor a second record.
  rig.engine.Frames(4);
  ASSERT_EQ(replay.GetStageRecords().size(), 1u);
  const StageReplayData& stage = replay.GetStageRecords()[0];
  EXPECT_EQ(stage.stageID, 1);
  EXPECT_EQ(stage.randomSeed, 4321);
  EXPECT_EQ(stage.inputs.size(), 15u);
  EXPECT_EQ(stage.inputs.front(), Z);
  ASSERT_TRUE(stage.joystickInputs.has_value());
  EXPECT_EQ(stage.joystickInputs->size(), 15u);
  EXPECT_EQ(stage.playerHitFrames, (std::vector<std::int32_t>{10, 15}));
  EXPECT_EQ(stage.startPlayData.planePos, StgConstants::DefaultPlayerPosition);
  EXPECT_EQ(replay.GetRecordedFrameCount(), 0);
  // Emptied between stages, never shrunk: the next stage appends without allocating.
  EXPECT_GE(replay.GetRecorder().keyBits.capacity(), ReplayRecorder::kInitialCapacity);
  EXPECT_GE(replay.GetRecorder().moveVectors.capacity(), ReplayRecorder::kInitialCapacity);

  // Saving right after a stage end adds no empty record.
  ASSERT_TRUE(replay.SaveReplay(1, "ab"));
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].stageDatas.size(), 1u);
  EXPECT_EQ(written[0].lastStageID, 1);
  EXPECT_EQ(written[0].repVersion, "1");
  EXPECT_EQ(replay.GetMode(), ReplayMode::None);
  // The recording ended with the save.
  EXPECT_FALSE(replay.SaveReplay(1, "ab"));
  EXPECT_EQ(written.size(), 1u);
}

TEST_F(ReplayManagerTest, SavingMidStageFinishesThatStageFirst) {
  GameContext::moveControl = MoveControlType::Keyboard;
  replay.StartRecording();
  rig.StartStage(2, 1);
  rig.engine.Frames(6);
  // No EndStage comes first: the save itself has to close the running stage with its six frames.
  ASSERT_TRUE(replay.SaveReplay(4, "x"));
  ASSERT_EQ(written.size(), 1u);
  ASSERT_EQ(written[0].stageDatas.size(), 1u);
  EXPECT_EQ(written[0].stageDatas[0].inputs.size(), 6u);
  EXPECT_FALSE(written[0].stageDatas[0].joystickInputs.has_value());
  EXPECT_EQ(written[0].inputSourceType, MoveControlType::Keyboard);
}

TEST_F(ReplayManagerTest, NothingToSaveWritesNothingAndSaysSo) {
  // A continue discards the recording.
  replay.StartRecording();
  rig.StartStage(1, 1);
  rig.engine.Frames(6);
  replay.Reset();
  EXPECT_EQ(replay.GetRecordedFrameCount(), 0);
  EXPECT_FALSE(replay.SaveReplay(2, "x"));

  // A recording in which no frame was ever counted.
  eng::LogCapture log;
  replay.StartRecording();
  rig.NewPlayScene();
  rig.StartStage(1, 1);
  // The stage has started but no frame was stepped, so there is no input to make a record from.
  EXPECT_FALSE(replay.SaveReplay(2, "x"));
  EXPECT_TRUE(log.Contains("no stage was recorded"));
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(replay.BuildReplayInfo("y").lastStageID, 0);

  // And without a replay store there is nowhere to write.
  replay.SetReplayWriter(nullptr);
  replay.StartRecording();
  // Stage 1 is still running, so these frames do give the recording content and the missing writer
  // is what makes the save fail.
  rig.engine.Frames(2);
  EXPECT_FALSE(replay.SaveReplay(2, "x"));
  EXPECT_TRUE(log.Contains("no replay store"));
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The hit gate the plane asks during playback: a record without a list lets
// contacts count (no answer), an empty list never hits, a listed frame hits.
TEST_F(ReplayManagerTest, TheHitGateTellsAnAbsentListFromAnEmptyOne) {
  // An answer has three states: nullopt leaves the decision to live contact, false denies a hit
  // and true forces one.
  struct Case {
    const char* name;
    std::optional<std::vector<std::int32_t>> frames;
    std::vector<std::optional<bool>> answers;  // stage frames 1 to 3
  } cases[] = {
      {"no list", std::nullopt, {std::nullopt, std::nullopt, std::nullopt}},
      {"empty list", std::vector<std::int32_t>{}, {false, false, false}},
      {"frame 2", std::vector<std::int32_t>{2}, {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Four entries for three stepped frames keep the loop short of the last input, where the end
    // prompt would open and pause the stage.
    StageReplayData s = Stage(1, {0, 0, 0, 0});
    s.playerHitFrames = c.frames;
    replay.StartPlayback({s});
    rig.StartStage(1, 5);
    std::vector<std::optional<bool>> got;
    for (int f = 1; f <= 3; ++f) {
      rig.engine.Frame();
      ASSERT_EQ(rig.stage->GetFrame(), f);
      got.push_back(replay.RecordedHitThisFrame());
    }
    EXPECT_EQ(got, c.answers);
    rig.EndStage();
    // Leaves playback mode, so the next case starts its playback from a recording rather than from
    // the previous playback.
    replay.StartRecording();
  }
}

}  // namespace
}  // namespace qv
