/*
 * Keeps a player's own state (stopped, playing, paused) beside a device voice and brings the two
 * together in Refresh, since a voice can play out by itself. Playing records intent: under a
 * listener pause the voice is held while the state stays Playing, and ApplyListenerPause starts it
 * later. After Detach there is no voice or service, and calls that need them do nothing.
 */
#include "engine/audio/clip_player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"

namespace eng {
namespace {

float Clamp01(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN reads 0

}  // namespace

ClipPlayer::ClipPlayer(AudioSystem* system) : system_(system ? system : &AudioSystem::Get()) {
  voice_ = system_->Device().CreateVoice();
  system_->Register(this);
}

ClipPlayer::~ClipPlayer() {
  if (system_) system_->Unregister(this);
}

void ClipPlayer::Detach() {
  voice_.reset();
  system_ = nullptr;
  state_ = State::Stopped;
}

void ClipPlayer::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  state_ = State::Stopped;
  if (voice_) voice_->SetClip(clip);
  clip_ = std::move(clip);
}

void ClipPlayer::SetVolume(float volume) {
  volume_ = Clamp01(volume);
  if (voice_) voice_->SetGain(volume_);
}

void ClipPlayer::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_) voice_->SetLooping(loop);
}

void ClipPlayer::SetLoopPoints(const LoopPoints& points) {
  if (voice_) voice_->SetLoopPoints(points);
}

int ClipPlayer::LoopJumps() const { return voice_ ? voice_->LoopJumps() : 0; }

void ClipPlayer::SetSpatialBlend(float blend) {
  spatialBlend_ = Clamp01(blend);
  if (voice_) voice_->SetSpatial(spatialBlend_ > 0.0f, position_);
}

void ClipPlayer::SetPosition(Vec3 position) {
  position_ = position;
  if (voice_) voice_->SetSpatial(spatialBlend_ > 0.0f, position_);
}

void ClipPlayer::StartVoice() {
  // Callers must still have a service and a voice: Play checks voice_, and UnPause needs the
  // Paused state, which Detach clears.
  if (!system_->Paused()) voice_->Start();
}

void ClipPlayer::Play() {
  if (!clip_ || !voice_) return;
  Refresh();
  // Rewinds a running or paused voice so that Play restarts it. A stopped player skips this, which
  // keeps an offset set beforehand.
  if (state_ != State::Stopped) voice_->Stop();
  state_ = State::Playing;
  StartVoice();
}

void ClipPlayer::Pause() {
  Refresh();
  if (state_ != State::Playing) return;
  voice_->Pause();
  state_ = State::Paused;
}

void ClipPlayer::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  StartVoice();
}

void ClipPlayer::Stop() {
  if (voice_) voice_->Stop();
  state_ = State::Stopped;
}

bool ClipPlayer::IsPlaying() const {
  Refresh();
  return state_ == State::Playing;
}

void ClipPlayer::Refresh() const {
  // While the listener is paused a still voice proves nothing, so the state is left alone.
  if (state_ == State::Playing && voice_ && !system_->Paused() && !voice_->Running()) state_ = State::Stopped;
}

void ClipPlayer::ApplyListenerPause(bool paused) {
  // A player paused by its own Pause stays paused when the listener's pause lifts.
  if (state_ != State::Playing) return;
  if (paused)
    voice_->Pause();
  else
    voice_->Start();
}

int ClipPlayer::TimeSamples() const {
  if (!voice_ || !clip_) return 0;
  Refresh();
  return static_cast<int>(voice_->Offset());
}

void ClipPlayer::SetTimeSamples(int samples) {
  if (!voice_ || !clip_) return;
  const std::int64_t length = clip_->Samples();
  std::int64_t at = std::max(samples, 0);
  // With 1000 samples, 2500 becomes 500 on a looping player and 999 otherwise.
  if (at >= length) at = loop_ ? at % length : length - 1;
  voice_->SetOffset(at);
}

float ClipPlayer::Time() const {
  if (!clip_) return 0.0f;
  return static_cast<float>(static_cast<double>(TimeSamples()) / clip_->Frequency());
}

void ClipPlayer::SetTime(float seconds) {
  if (!clip_) return;
  if (!(seconds > 0.0f)) seconds = 0.0f;  // NaN too
  const double samples = std::floor(static_cast<double>(seconds) * clip_->Frequency());
  // Converting a double beyond int range is undefined, so it is capped first; SetTimeSamples then
  // wraps or clamps it to the clip.
  SetTimeSamples(samples >= 2147483647.0 ? 2147483647 : static_cast<int>(samples));
}

}  // namespace eng
