/*
 * Runs the process's audio service: it advances the device each frame, then lets the registered
 * players notice which voices have played out. The first service constructed becomes current, and
 * Get makes a default one only when there is none. Players register themselves and are held as
 * plain pointers, so each must unregister before it dies or be detached by the service.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/app.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_player.h"
#include "engine/resources.h"
#include "engine/time.h"

namespace eng {
namespace {

AudioSystem* current = nullptr;

std::unique_ptr<AudioSystem>& DefaultSystem() {
  static std::unique_ptr<AudioSystem> system;
  return system;
}

}  // namespace

void RegisterAudioResources() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  Resources::RegisterLoader<AudioClip>(
      "AudioClip", {".ogg", ".wav"},
      [](const ResourceSource& src, std::string& error) {
        auto clip = AudioClip::LoadFromMemory(src.bytes, src.Name());
        if (!clip) error = "not a playable sound";
        return clip;
      },
      // Decoding touches no device: music decodes on a worker.
      ResourceLoaderOptions{.anyThread = true});
}

AudioSystem::AudioSystem(AudioSystemOptions options) : AudioSystem(OpenAudioDevice(options.nullDevice)) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
  if (!device_) device_ = CreateNullAudioDevice();
  device_->SetMasterGain(masterVolume_);
  if (!current) current = this;
  InstallEngineHooks();
}

// Detach clears each player's system pointer, so a player destroyed later does not try to
// unregister here.
AudioSystem::~AudioSystem() {
  // Players may outlive the service; they go quiet, and their voices go
  // before the device does.
  for (ClipPlayer* s : sources_) s->Detach();
  sources_.clear();
  if (current == this) current = nullptr;
}

AudioSystem& AudioSystem::Get() {
  if (current) return *current;
  AudioSystemOptions options;
  options.nullDevice = Engine::IsInitialized() && Engine::Config().headless;
  DefaultSystem() = std::make_unique<AudioSystem>(options);
  return *DefaultSystem();
}

void AudioSystem::InstallEngineHooks() {
  RegisterAudioResources();
  RegisterAudioComponentTypes();
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The frame's unscaled time at full precision: whole frames of 1/60 s must
  // come to whole samples.
  FrameHooks::Add(FramePhase::Update, [] {
    // Looks up current on each run, because the hook outlives any one service.
    if (current) current->Update(detail::TimeData().unscaledDeltaTime);
  });
  // Only the default service goes here; one built by other code belongs to its maker.
  FrameHooks::Add(FramePhase::Shutdown, [] { DefaultSystem().reset(); });
}

AudioSystem* AudioSystem::Current() { return current; }

void AudioSystem::Update(double unscaledDelta) {
  device_->Update(unscaledDelta);
  for (ClipPlayer* s : sources_) s->Refresh();
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  // std::clamp passes NaN through, and NaN is the one value unequal to itself.
  if (!(masterVolume_ == masterVolume_)) masterVolume_ = 0.0f;  // NaN
  device_->SetMasterGain(masterVolume_);
}

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  // This has to come before paused_ is set, since Refresh does nothing under a listener pause. A
  // voice that had just played out would otherwise still count as playing and start again from 0
  // when the pause lifts.
  if (paused)
    for (ClipPlayer* s : sources_) s->Refresh();  // what played out is not paused
  paused_ = paused;
  for (ClipPlayer* s : sources_) s->ApplyListenerPause(paused);
}

void AudioSystem::Register(ClipPlayer* source) { sources_.push_back(source); }

void AudioSystem::Unregister(ClipPlayer* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

}  // namespace eng
