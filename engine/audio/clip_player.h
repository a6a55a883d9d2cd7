#pragma once
// A clip player: one clip, a volume, looping, and a play position that reads
// and seeks in seconds or in exact samples. Plain class: components wrap it.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_stream.h"
#include "engine/math_types.h"

namespace eng {

class AudioSystem;
class AudioVoice;

class ClipPlayer {
 public:
  // Plays through `system`, or through AudioSystem::Get() when none is given.
  explicit ClipPlayer(AudioSystem* system = nullptr);
  ~ClipPlayer();
  ClipPlayer(const ClipPlayer&) = delete;
  ClipPlayer& operator=(const ClipPlayer&) = delete;

  // A different clip stops playback and rewinds; the same clip changes nothing.
  void SetClip(AudioClipPtr clip);
  const AudioClipPtr& Clip() const { return clip_; }

  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  // 0 plays flat (2D), anything above 0 places the sound at Position() (3D).
  // Sample-exact jumps for an intro and a loop (see LoopPoints); a new clip
  // drops them. A real device keeps them for streamed clips only.
  void SetLoopPoints(const LoopPoints& points);
  // Jumps played since the points were set.
  int LoopJumps() const;
  float SpatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  Vec3 Position() const { return position_; }
  void SetPosition(Vec3 position);

  // Starts the clip: from the position set while stopped, or from the top
  // when it was playing or paused. Nothing without a clip.
  void Play();
  // Holds the position; IsPlaying() reads false until UnPause().
  void Pause();
  void UnPause();
  // Rewinds to 0.
  void Stop();
  // Playing and not paused. A clip that plays out without looping stops and
  // rewinds. The listener's pause does not change it.
  bool IsPlaying() const;
  bool IsPaused() const { return state_ == State::Paused; }

  // Play position. Seeks clamp below 0; past the end they wrap when looping
  // and stop at the last sample otherwise. Seconds are truncated to samples.
  float Time() const;
  void SetTime(float seconds);
  int TimeSamples() const;
  void SetTimeSamples(int samples);

  AudioSystem* System() const { return system_; }

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };

  void StartVoice();
  // Notices a clip that played out.
  void Refresh() const;
  void ApplyListenerPause(bool paused);
  void Detach();

  AudioSystem* system_;
  std::unique_ptr<AudioVoice> voice_;
  AudioClipPtr clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  float spatialBlend_ = 0.0f;
  Vec3 position_{0.0f};
  mutable State state_ = State::Stopped;
};

}  // namespace eng
