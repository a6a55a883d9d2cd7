#include "presentation/sound_mgr.h"

#include <algorithm>

namespace qv {

void SoundMgr::Awake() {
  instance_ = this;
  SoundEffects::Install(this);
  // The music follows the game's pause while this is the published manager.
  pauseHandler_ = GameEvents::PauseChanged.Add([this](const PauseChangedArgs& args) {
    if (instance_.Get() != this) return;
    if (args.paused)
      PauseAllBGM();
    else
      ResumeAllBGM();
  });
}

void SoundMgr::OnDestroy() {
  GameEvents::PauseChanged.Remove(pauseHandler_);
  SoundEffects::Uninstall(this);
  if (instance_.Get() == this) instance_.Reset();
}

void SoundMgr::QueueSE(std::string_view name) {
  if (name.empty()) return;
  if (std::find(queued_.begin(), queued_.end(), name) != queued_.end()) return;
  queued_.emplace_back(name);
}

void SoundMgr::OnStageFrame(std::int32_t stageFrame) {
  lastStageFrame_ = stageFrame;
  lastPlayed_.swap(queued_);
  queued_.clear();
}

}  // namespace qv
