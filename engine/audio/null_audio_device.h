#pragma once
// A device without sound: voices keep their state and move their offset by the
// time handed to Update, one frame at a time, so tests can count samples.

#include "engine/audio/audio_device.h"

#include <vector>

namespace eng {

class NullAudioVoice;

class NullAudioDevice final : public AudioDevice {
 public:
  NullAudioDevice() = default;
  ~NullAudioDevice() override;
  NullAudioDevice(const NullAudioDevice&) = delete;
  NullAudioDevice& operator=(const NullAudioDevice&) = delete;

  std::string_view Name() const override { return "null"; }
  bool IsNull() const override { return true; }
  std::unique_ptr<AudioVoice> CreateVoice() override;
  void SetMasterGain(float gain) override { masterGain_ = gain; }
  void Update(double unscaledDelta) override;

  float MasterGain() const { return masterGain_; }

 private:
  friend class NullAudioVoice;
  void Forget(NullAudioVoice* voice);

  std::vector<NullAudioVoice*> voices_;
  float masterGain_ = 1.0f;
};

}  // namespace eng
