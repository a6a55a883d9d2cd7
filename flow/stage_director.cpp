#include "flow/stage_director.h"

#include "flow/replay_manager.h"
#include "presentation/panel_play.h"
#include "presentation/sound_mgr.h"
#include "stg/game_context_published.h"

namespace qv {

void StageDirector::Awake() {
  StageRegistry::Awake();
  GameContext::stageDirector = this;
  ShakeController::SetCurrent(&shakeController);
}

void StageDirector::OnDestroy() {
  StageRegistry::OnDestroy();
  if (GameContext::stageDirector.Get() == this) GameContext::stageDirector.Reset();
  if (ShakeController::Current() == &shakeController) ShakeController::SetCurrent(nullptr);
}

void StageDirector::Tick() {
  if (!running_) return;
  ReplayManager& replay = ReplayManager::GetInstance();
  if (counting_) {
    ++frame_;
    replay.OnStageFrame(frame_);
  } else {
    replay.OnIdleFrame();
  }
  // The steps the clock does not count (loading, between stages) come in
  // whatever number the loads take, which a replay cannot repeat: the play
  // field waits through them, so the next stage starts as its replay does.
  if (counting_) {
    objController.UpdateFrame();
    logicObjController.Step();
  }
  shakeController.Tick();
  if (Panel_Play* panel = Panel_Play::Instance()) panel->TickDialog();
  if (SoundMgr* sound = SoundMgr::Instance()) sound->OnStageFrame(frame_);
}

}  // namespace qv
