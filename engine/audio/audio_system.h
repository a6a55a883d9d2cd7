#pragma once
// The audio service: owns the output device, knows every clip player, and
// carries the listener's master volume and pause. The frame loop calls Update
// once per rendered frame with the unscaled frame time.

#include "engine/audio/audio_device.h"

#include <memory>
#include <vector>

namespace eng {

class AudioSource;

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
  // else one made on first use with default options.
  static AudioSystem& Get();
  // The current one or null, never making one.
  static AudioSystem* Current();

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
  friend class AudioSource;
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);

  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioSource*> sources_;
  float masterVolume_ = 1.0f;
  bool paused_ = false;
};

// The listener's settings, on the process's audio service.
struct AudioListener {
  static float Volume() { return AudioSystem::Get().MasterVolume(); }
  static void SetVolume(float volume) { AudioSystem::Get().SetMasterVolume(volume); }
  static bool Pause() { return AudioSystem::Get().Paused(); }
  static void SetPause(bool paused) { AudioSystem::Get().SetPaused(paused); }
};

}  // namespace eng
