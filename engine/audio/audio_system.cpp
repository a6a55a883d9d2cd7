#include "engine/audio/audio_system.h"

#include "engine/audio/audio_source.h"

#include <algorithm>

namespace eng {
namespace {

AudioSystem* current = nullptr;

std::unique_ptr<AudioSystem>& DefaultSystem() {
  static std::unique_ptr<AudioSystem> system;
  return system;
}

}  // namespace

AudioSystem::AudioSystem(AudioSystemOptions options) : AudioSystem(OpenAudioDevice(options.nullDevice)) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
  if (!device_) device_ = CreateNullAudioDevice();
  device_->SetMasterGain(masterVolume_);
  if (!current) current = this;
}

AudioSystem::~AudioSystem() {
  // Players may outlive the service; they go quiet, and their voices go
  // before the device does.
  for (AudioSource* s : sources_) s->Detach();
  sources_.clear();
  if (current == this) current = nullptr;
}

AudioSystem& AudioSystem::Get() {
  if (current) return *current;
  DefaultSystem() = std::make_unique<AudioSystem>();
  return *DefaultSystem();
}

AudioSystem* AudioSystem::Current() { return current; }

void AudioSystem::Update(double unscaledDelta) {
  device_->Update(unscaledDelta);
  for (AudioSource* s : sources_) s->Refresh();
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (!(masterVolume_ == masterVolume_)) masterVolume_ = 0.0f;  // NaN
  device_->SetMasterGain(masterVolume_);
}

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  if (paused)
    for (AudioSource* s : sources_) s->Refresh();  // what played out is not paused
  paused_ = paused;
  for (AudioSource* s : sources_) s->ApplyListenerPause(paused);
}

void AudioSystem::Register(AudioSource* source) { sources_.push_back(source); }

void AudioSystem::Unregister(AudioSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

}  // namespace eng
