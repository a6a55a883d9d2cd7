#include "stg/sound_effects.h"

namespace qv {

void SoundEffects::QueueSE(std::string_view name) {
  if (name.empty()) return;
  if (queue_) queue_->QueueSE(name);
}

const char* SoundEffects::GetEmitterSoundName(SoundNameDefine kind) {
  switch (kind) {
    case SoundNameDefine::Charge: return "se_ch02";
    case SoundNameDefine::BulletShoot: return "se_tan00a";
    default: return nullptr;
  }
}

}  // namespace qv
