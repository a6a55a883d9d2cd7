#pragma once
// A headless play scene: the fixed-step driver, a stage clock, a stage
// sequence and a sound manager, with the replay manager and the input state
// back at their start-up values. StartStage and EndStage do what the stage
// flow does to the clock, the replay, the seed and the input.

#include <cstdint>
#include <optional>

#include "engine/game_object.h"
#include "engine/testing.h"
#include "engine/time.h"
#include "flow/game_controller.h"
#include "flow/game_director.h"
#include "flow/replay_manager.h"
#include "flow/stage_director.h"
#include "input_test_support.h"
#include "presentation/sound_mgr.h"
#include "stg/game_context_app.h"
#include "stg/stg_random.h"
#include "stg/time_controller.h"

namespace qv {

class StageRig {
 public:
  StageRig() {
    ResetInputStateForTest();
    ReplayManager::GetInstance().Reset();
    ReplayManager::GetInstance().SetReplayWriter(nullptr);
    GameDirector::ResetTypeForTesting();
    TimeController::ResetTypeForTesting();
    GameContext::isPaused = false;
    director = GameDirector::GetInstance();
    time = TimeController::GetInstance();
    sound = eng::GameObject::Create("SoundMgr")->AddComponent<SoundMgr>();
    NewPlayScene();
  }
  ~StageRig() {
    eng::Time::SetTimeScale(1.0f);
    ReplayManager::GetInstance().Reset();
    ReplayManager::GetInstance().SetReplayWriter(nullptr);
    ResetInputStateForTest();
    GameContext::isPaused = false;
  }

  // A fresh play scene's director and controller (a restart).
  void NewPlayScene() {
    if (stage) eng::DestroyImmediate(stage->GetGameObject());
    if (controller) eng::DestroyImmediate(controller->GetGameObject());
    stage = eng::GameObject::Create("StageDirector")->AddComponent<StageDirector>();
    controller = eng::GameObject::Create("GameController")->AddComponent<GameController>();
  }

  // The stage start, as far as the clock, replay, seed and input go.
  void StartStage(std::int32_t stageId, std::int32_t seed, std::int32_t startFrame = 0) {
    controller->SetStageId(stageId);
    stage->StartFrameCount(startFrame);
    ReplayManager& replay = ReplayManager::GetInstance();
    replay.OnStageBegin();
    const StageReplayData* played = replay.GetMode() == ReplayMode::Replay ? replay.GetPlaybackStageData() : nullptr;
    StgRandom::SetSeed(played ? played->randomSeed : seed);
    controller->SetState(GameControllerState::Play);
    GameInput::inputEnabled = true;
  }

  // The end of a cleared stage: clock stopped, record finished, input off.
  void EndStage() {
    stage->StopFrameCount();
    ReplayManager::GetInstance().OnStageEnd();
    controller->SetState(GameControllerState::WillLoadNextStage);
    GameInput::inputEnabled = false;
  }

  eng::EngineTestScope engine;
  GameDirector* director = nullptr;
  TimeController* time = nullptr;
  SoundMgr* sound = nullptr;
  StageDirector* stage = nullptr;
  GameController* controller = nullptr;
};

}  // namespace qv
