/*
 * Plays menu sounds through the sink when one is set, otherwise through the sound effects.
 */
#include "presentation/hud_links.h"

#include "presentation/sound_mgr.h"

namespace qv {

void UISound::Play(std::string_view name) {
  if (sink) {
    sink(name);
    return;
  }
  SoundEffects::PlaySE(name);
}

void UISound::PlaySelect() {
  if (InputSettings::inputSource != InputSourceType::Keyboard) return;
  Play("se_select00");
}

}  // namespace qv
