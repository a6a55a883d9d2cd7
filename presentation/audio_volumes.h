#pragma once
// The two master volume factors the options set (music and sound effects),
// each in 0..1, and the events that tell playing music and sounds to take a
// new factor. The settings write a factor, then call its notification.

#include "engine/event.h"

namespace qv {

// A volume in 0..1; NaN reads 0.
inline float ClampVolume(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

class AudioVolumes {
 public:
  using Handler = eng::Event<>::Handler;
  using HandlerId = eng::Event<>::HandlerId;

  static inline float bgmVolume = 1.0f;
  static inline float soundVolume = 1.0f;

  static void NotifyBgmVolumeChanged();
  static void NotifySoundVolumeChanged();

  static HandlerId AddBgmVolumeChangedListener(Handler handler) { return BgmChanged().Add(std::move(handler)); }
  static void RemoveBgmVolumeChangedListener(HandlerId id) { BgmChanged().Remove(id); }
  static HandlerId AddSoundVolumeChangedListener(Handler handler) { return SoundChanged().Add(std::move(handler)); }
  static void RemoveSoundVolumeChangedListener(HandlerId id) { SoundChanged().Remove(id); }

 private:
  static eng::Event<>& BgmChanged();
  static eng::Event<>& SoundChanged();
};

}  // namespace qv
