#pragma once
// The clip player as a scene component. With play-on-awake set it starts its
// clip whenever it becomes enabled; disabling it (or its object) stops it. A
// 3D source (spatial blend above 0) follows its object's world position.

#include "engine/audio/clip_player.h"
#include "engine/behaviour.h"
#include "engine/fields.h"

namespace eng {

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;

  ClipPlayer& Player() { return player_; }
  const ClipPlayer& Player() const { return player_; }

  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  void SetClip(AudioClipPtr clip) { player_.SetClip(std::move(clip)); }
  const AudioClipPtr& Clip() const { return player_.Clip(); }
  float Volume() const { return player_.Volume(); }
  void SetVolume(float volume) { player_.SetVolume(volume); }
  bool Loop() const { return player_.Loop(); }
  void SetLoop(bool loop) { player_.SetLoop(loop); }
  void SetLoopPoints(const LoopPoints& points) { player_.SetLoopPoints(points); }
  int LoopJumps() const { return player_.LoopJumps(); }
  float SpatialBlend() const { return player_.SpatialBlend(); }
  void SetSpatialBlend(float blend);

  // Playing needs the component enabled on an active object.
  void Play();
  void Pause() { player_.Pause(); }
  void UnPause();
  void Stop() { player_.Stop(); }
  bool IsPlaying() const { return player_.IsPlaying(); }
  bool IsPaused() const { return player_.IsPaused(); }

  float Time() const { return player_.Time(); }
  void SetTime(float seconds) { player_.SetTime(seconds); }
  int TimeSamples() const { return player_.TimeSamples(); }
  void SetTimeSamples(int samples) { player_.SetTimeSamples(samples); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void FollowTransform();

  ClipPlayer player_;
  bool playOnAwake_ = true;
};

// The ear of the scene. The volume and pause are the audio service's and hold
// for every player, whether or not a listener component exists.
class AudioListener : public Behaviour {
 public:
  AudioListener() = default;

  static float Volume();
  static void SetVolume(float volume);
  static bool Pause();
  static void SetPause(bool paused);
};

// Template fields of a source: "volume", "loop", "playOnAwake", "spatialBlend".
void Describe(FieldList<AudioSource>& f);

// Registers "AudioSource" and "AudioListener" for templates and scenes. Safe
// to repeat.
void RegisterAudioComponentTypes();

}  // namespace eng
