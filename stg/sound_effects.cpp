/*
 * Forwards sound names to the installed queue, for the step or at once, and drops them while none
 * is installed; emitter kinds without a fixed sound yield null.
 */
#include "stg/sound_effects.h"

#include "stg/game_types.h"

namespace qv {

void SoundEffects::QueueSE(std::string_view name) {
  if (name.empty()) return;
  if (queue_) queue_->QueueSE(name);
}

void SoundEffects::PlaySE(std::string_view name) {
  if (queue_) queue_->PlaySEImmediate(name);
}

void SoundEffects::PlaySelectSE() {
  if (InputSettings::inputSource == InputSourceType::Keyboard) PlaySE("se_select00");
}

const char* SoundEffects::GetEmitterSoundName(SoundNameDefine kind) {
  switch (kind) {
    case SoundNameDefine::Charge: return "se_ch02";
    case SoundNameDefine::BulletShoot: return "se_tan00a";
    default: return nullptr;
  }
}

}  // namespace qv
