#pragma once
// One sound effect's player: the audio source of its object and the entry's
// authored volume. A sound asked for again while it plays starts over from
// its first sample instead of sounding twice.

#include "engine/audio/audio_source.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/template.h"
#include "presentation/audio_volumes.h"

namespace qv {

class SoundPlayer : public eng::Behaviour {
 public:
  eng::Ref<eng::AudioSource> source;

  static void Describe(eng::FieldList<SoundPlayer>& f) { f.Add("source", &SoundPlayer::source); }

  void PlayOrRestart();
  // Source volume = entry volume x the sound-effect master, clamped to 0..1.
  void ApplyVolume();

  void SetClip(eng::AudioClipPtr clip);
  float EntryVolume() const { return entryVolume_; }
  void SetEntryVolume(float volume);  // clamped to 0..1, then applied
  bool IsPlaying() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  float entryVolume_ = 1.0f;
  AudioVolumes::HandlerId volumeHandler_ = 0;
};

}  // namespace qv
