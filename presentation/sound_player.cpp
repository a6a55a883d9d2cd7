#include "presentation/sound_player.h"

#include <algorithm>

namespace qv {
namespace {

float Clamp01(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }

}  // namespace

void SoundPlayer::Awake() {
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
  if (src->IsPlaying())
    src->SetTimeSamples(0);
  else
    src->Play();
}

void SoundPlayer::ApplyVolume() {
  if (eng::AudioSource* src = source.Get()) src->SetVolume(Clamp01(entryVolume_ * AudioVolumes::soundVolume));
}

void SoundPlayer::SetClip(eng::AudioClipPtr clip) {
  if (eng::AudioSource* src = source.Get()) src->SetClip(std::move(clip));
}

void SoundPlayer::SetEntryVolume(float volume) {
  entryVolume_ = Clamp01(volume);
  ApplyVolume();
}

bool SoundPlayer::IsPlaying() const {
  const eng::AudioSource* src = source.Get();
  return src && src->IsPlaying();
}

}  // namespace qv
