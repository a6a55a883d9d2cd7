// The run start and stage load as far as the run flow needs them: the clock,
// the replay record, the seed and the input. What a stage itself brings
// (stage data, background, plane, music) comes through the stage load hook.

#include "barrage/my_plane_factory.h"
#include "engine/log.h"
#include "flow/game_controller.h"
#include "flow/replay_manager.h"
#include "flow/stage_director.h"
#include "presentation/sound_mgr.h"
#include "stg/game_context.h"
#include "stg/game_input.h"
#include "stg/player_status.h"
#include "stg/stg_random.h"
#include "stg/time_controller.h"

namespace qv {

namespace {
StageDirector* Stage() { return dynamic_cast<StageDirector*>(StageRegistry::Running()); }
}  // namespace

eng::Routine GameController::RunStartRoutine(std::int32_t stageId, std::int32_t startFrame) {
  SetStageId(stageId);
  co_await LoadStageRoutine(true, startFrame);
}

eng::Routine GameController::LoadStageRoutine(bool runStart, std::int32_t startFrame) {
  SetState(GameControllerState::LoadingStage);
  eng::Ref<GameController> self = this;
  // The chosen character's plane template first; the stage start makes the plane.
  if (MyPlaneFactory* planes = GameContext::myPlaneFactory; planes && !stageLoadHook) {
    co_await planes->LoadPlane(PlayerStatus::character);
    if (!self.Get()) co_return;
  }
  if (stageLoadHook) {
    co_await stageLoadHook(*this, runStart, startFrame);
  } else if (std::shared_ptr<StageData> data = LoadStageData(GameContext::gameRank, stageId_)) {
    // The stage's own data: its start runs the clock, replay, seed and input too.
    SetStageData(std::move(data));
    OnStageStart(runStart, startFrame);
    co_return;
  }
  if (!self.Get()) co_return;
  SetState(GameControllerState::LoadStageFinish);
  ReplayManager& replay = ReplayManager::GetInstance();
  replay.OnStageBegin();
  // A recording draws its seed from the stage, so it is the same every run.
  const StageReplayData* played = replay.GetMode() == ReplayMode::Replay ? replay.GetPlaybackStageData() : nullptr;
  StgRandom::SetSeed(played ? played->randomSeed : 7919 * stageId_);
  if (StageDirector* stage = Stage()) stage->StartFrameCount(startFrame);
  GameInput::inputEnabled = true;
  SetState(GameControllerState::Play);
}

void GameController::StopRunStage() {
  if (TimeController* time = TimeController::PeekInstance()) time->ResetAll();
  if (StageDirector* stage = Stage()) {
    stage->StopFrameCount();
    stage->Stop();
  }
  if (SoundMgr* sound = SoundMgr::GetInstance()) {
    sound->StopAllBGM(false);
    sound->ClearQueuedSE();
  }
  SetState(GameControllerState::None);
}

}  // namespace qv
