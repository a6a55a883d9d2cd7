#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

float Clamp01(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN reads 0

}  // namespace

AudioSource::AudioSource(AudioSystem* system) : system_(system ? system : &AudioSystem::Get()) {
  voice_ = system_->Device().CreateVoice();
  system_->Register(this);
}

AudioSource::~AudioSource() {
  if (system_) system_->Unregister(this);
}

void AudioSource::Detach() {
  voice_.reset();
  system_ = nullptr;
  state_ = State::Stopped;
}

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  state_ = State::Stopped;
  if (voice_) voice_->SetClip(clip);
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = Clamp01(volume);
  if (voice_) voice_->SetGain(volume_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_) voice_->SetLooping(loop);
}

void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = Clamp01(blend);
  if (voice_) voice_->SetSpatial(spatialBlend_ > 0.0f, position_);
}

void AudioSource::SetPosition(Vec3 position) {
  position_ = position;
  if (voice_) voice_->SetSpatial(spatialBlend_ > 0.0f, position_);
}

void AudioSource::StartVoice() {
  if (!system_->Paused()) voice_->Start();
}

void AudioSource::Play() {
  if (!clip_ || !voice_) return;
  Refresh();
  if (state_ != State::Stopped) voice_->Stop();
  state_ = State::Playing;
  StartVoice();
}

void AudioSource::Pause() {
  Refresh();
  if (state_ != State::Playing) return;
  voice_->Pause();
  state_ = State::Paused;
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  StartVoice();
}

void AudioSource::Stop() {
  if (voice_) voice_->Stop();
  state_ = State::Stopped;
}

bool AudioSource::IsPlaying() const {
  Refresh();
  return state_ == State::Playing;
}

void AudioSource::Refresh() const {
  if (state_ == State::Playing && voice_ && !system_->Paused() && !voice_->Running()) state_ = State::Stopped;
}

void AudioSource::ApplyListenerPause(bool paused) {
  if (state_ != State::Playing) return;
  if (paused)
    voice_->Pause();
  else
    voice_->Start();
}

int AudioSource::TimeSamples() const {
  if (!voice_ || !clip_) return 0;
  Refresh();
  return static_cast<int>(voice_->Offset());
}

void AudioSource::SetTimeSamples(int samples) {
  if (!voice_ || !clip_) return;
  const std::int64_t length = clip_->Samples();
  std::int64_t at = std::max(samples, 0);
  if (at >= length) at = loop_ ? at % length : length - 1;
  voice_->SetOffset(at);
}

float AudioSource::Time() const {
  if (!clip_) return 0.0f;
  return static_cast<float>(static_cast<double>(TimeSamples()) / clip_->Frequency());
}

void AudioSource::SetTime(float seconds) {
  if (!clip_) return;
  if (!(seconds > 0.0f)) seconds = 0.0f;  // NaN too
  const double samples = std::floor(static_cast<double>(seconds) * clip_->Frequency());
  SetTimeSamples(samples >= 2147483647.0 ? 2147483647 : static_cast<int>(samples));
}

}  // namespace eng
