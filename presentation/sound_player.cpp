/*
 * Drives one audio source and recomputes its volume whenever the entry volume or the sound-effect
 * master changes.
 */
#include "presentation/sound_player.h"

#include <algorithm>

namespace qv {
void SoundPlayer::Awake() {
  // The listener holds a Ref, so a call after the player's destruction finds null and does
  // nothing.
  eng::Ref<SoundPlayer> self(this);
  volumeHandler_ = AudioVolumes::AddSoundVolumeChangedListener([self] {
    if (SoundPlayer* p = self.Get()) p->ApplyVolume();
  });
}

void SoundPlayer::OnDestroy() {
  if (volumeHandler_) AudioVolumes::RemoveSoundVolumeChangedListener(volumeHandler_);
  volumeHandler_ = 0;
}

void SoundPlayer::PlayOrRestart() {
  eng::AudioSource* src = source.Get();
  if (!src) return;
  // A playing source is only rewound, never layered.
  if (src->IsPlaying())
    src->SetTimeSamples(0);
  else
    src->Play();
}

void SoundPlayer::ApplyVolume() {
  // An entry volume of 0.5 under a master of 0.8 gives 0.4.
  if (eng::AudioSource* src = source.Get()) src->SetVolume(ClampVolume(entryVolume_ * AudioVolumes::soundVolume));
}

void SoundPlayer::SetClip(eng::AudioClipPtr clip) {
  if (eng::AudioSource* src = source.Get()) src->SetClip(std::move(clip));
}

void SoundPlayer::SetEntryVolume(float volume) {
  entryVolume_ = ClampVolume(volume);
  ApplyVolume();
}

bool SoundPlayer::IsPlaying() const {
  const eng::AudioSource* src = source.Get();
  return src && src->IsPlaying();
}

}  // namespace qv
