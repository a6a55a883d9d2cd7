#pragma once
// The audio service: owns the output device, knows every clip player, and
// carries the listener's master volume and pause. The current service is
// updated once per rendered frame by an Update frame hook with the unscaled
// frame time; the one made by Get() goes at engine shutdown, so the next
// engine start opens a fresh one.

#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"

namespace eng {

class ClipPlayer;

// Makes audio clips loadable as resources (".ogg", ".wav"). Every service
// construction calls it; boot code may call it earlier. Safe to repeat.
void RegisterAudioResources();

struct AudioSystemOptions {
  // No sound card wanted (headless runs, tests): the null device.
  bool nullDevice = false;
};

class AudioSystem {
 public:
  explicit AudioSystem(AudioSystemOptions options = {});
  // Takes a ready device (tests hand in their own).
  explicit AudioSystem(std::unique_ptr<AudioDevice> device);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The process's audio service: the first one constructed and still alive,
  // else one made on first use, on the null device when the engine runs
  // headless.
  static AudioSystem& Get();
  // The current one or null, never making one.
  static AudioSystem* Current();
  // The frame hooks and the clip resource loader; once per process.
  // Engine::Init calls it, and so does every service construction.
  static void InstallEngineHooks();

  AudioDevice& Device() { return *device_; }
  bool IsNullDevice() const { return device_->IsNull(); }

  void Update(double unscaledDelta);

  // Listener.
  float MasterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);  // clamped to 0..1
  // Pauses every player where it stands, including ones started meanwhile;
  // lifting it lets them go on.
  bool Paused() const { return paused_; }
  void SetPaused(bool paused);

 private:
  friend class ClipPlayer;
  void Register(ClipPlayer* source);
  void Unregister(ClipPlayer* source);

  std::unique_ptr<AudioDevice> device_;
  std::vector<ClipPlayer*> sources_;
  float masterVolume_ = 1.0f;
  bool paused_ = false;
};

}  // namespace eng
