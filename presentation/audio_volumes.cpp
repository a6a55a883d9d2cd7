/*
 * Keeps one change event per volume in a function-local static, built on first use, so listeners
 * may register at any point of start-up.
 */
#include "presentation/audio_volumes.h"

namespace qv {

eng::Event<>& AudioVolumes::BgmChanged() {
  static eng::Event<> event;
  return event;
}

eng::Event<>& AudioVolumes::SoundChanged() {
  static eng::Event<> event;
  return event;
}

void AudioVolumes::NotifyBgmVolumeChanged() {
  if (!BgmChanged().Empty()) BgmChanged().Invoke();
}

void AudioVolumes::NotifySoundVolumeChanged() {
  if (!SoundChanged().Empty()) SoundChanged().Invoke();
}

}  // namespace qv
