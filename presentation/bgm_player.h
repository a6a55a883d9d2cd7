#pragma once
// A looping music player over the audio source of its object. It knows where
// its piece starts and where its loop lies (the profile), carries the
// overshoot past a loop end into the loop, fades on scaled time and, once
// armed, snaps its position to the sample a stage frame stands for.

#include <cstdint>
#include <memory>
#include <string>

#include "data/profiles.h"
#include "engine/audio/audio_source.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "presentation/audio_volumes.h"

namespace qv {

class BGMPlayer : public eng::Behaviour {
 public:
  enum class FadeState : std::int32_t { None = 0, FadeIn = 1, FadeOut = 2 };

  // Starts `clip` as music `name`, `startSeconds` into the piece (counted from
  // the profile's start when it has one).
  void Play(const std::string& name, eng::AudioClipPtr clip, std::shared_ptr<const BGMProfile> profile,
            float startSeconds);
  // Back to idle: stopped, no clip, profile, name or pending re-alignment.
  void Stop();
  void Pause();
  void Resume();
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  bool IsPlayingName(const std::string& name) const { return IsPlaying() && name_ == name; }
  const std::string& Name() const { return name_; }

  // Once the audio has moved past where it started, sets the position to the
  // exact sample of stage frame `frame`; once per EnableFrameSync.
  void SyncToFrame(std::int32_t frame);
  void EnableFrameSync() { frameSync_ = true; }
  bool FrameSyncPending() const { return frameSync_; }

  // Source volume = initial volume x fade factor x music master, clamped.
  void ApplyVolume();
  float GetPosition(BGMTimeType type) const;
  // Negative values seek to 0; samples are truncated.
  void Seek(float value, BGMTimeType type);

  void SetClip(eng::AudioClipPtr clip);
  void SetInitialVolume(float volume);  // clamped to 0..1, then applied
  void ResetFade();
  void FadeIn(float seconds);
  // With `stopAtEnd` the player stops when the factor reaches 0.
  void FadeOut(float seconds, bool stopAtEnd);
  FadeState GetFadeState() const { return fade_; }
  float FadeFactor() const { return fadeFactor_; }

  std::int32_t StartSample() const { return startSample_; }
  eng::AudioSource* Source();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Init();
  void UpdateFade(float dt);
  void UpdateLoop();
  // Hands the profile's loop to the source as sample-exact jumps: the first
  // pass's end unless `looped`, then the loop's end.
  void ArmLoop(bool looped);

  eng::Ref<eng::AudioSource> source_;
  float initialVolume_ = 1.0f;
  bool initialised_ = false;
  std::shared_ptr<const BGMProfile> profile_;
  bool looped_ = false;
  std::string name_;
  bool paused_ = false;
  std::int32_t startSample_ = 0;
  std::int32_t referenceSample_ = 0;
  bool frameSync_ = false;
  FadeState fade_ = FadeState::None;
  float fadeDuration_ = 0.0f;
  float fadeFactor_ = 1.0f;
  bool stopAfterFade_ = false;
  AudioVolumes::HandlerId volumeHandler_ = 0;
};

}  // namespace qv
