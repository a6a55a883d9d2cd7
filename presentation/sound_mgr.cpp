#include "presentation/sound_mgr.h"

#include <algorithm>

namespace qv {

void SoundMgr::Awake() { instance_ = this; }

void SoundMgr::OnDestroy() {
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

void SoundEffects::QueueSE(std::string_view name) {
  if (name.empty()) return;
  if (SoundMgr* mgr = SoundMgr::Instance()) mgr->QueueSE(name);
}

const char* SoundEffects::GetEmitterSoundName(SoundNameDefine kind) {
  switch (kind) {
    case SoundNameDefine::Charge: return "se_ch02";
    case SoundNameDefine::BulletShoot: return "se_tan00a";
    default: return nullptr;
  }
}

}  // namespace qv
