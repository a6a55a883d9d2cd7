#pragma once
// A device without sound: voices keep their state and move their offset by the
// time handed to Update, one frame at a time, so tests can count samples. It
// plans the clip's play order as a real device does (loops, loop points) but
// decodes nothing unless asked to capture what it would have played.

#include <cstdint>
#include <vector>

#include "engine/audio/audio_device.h"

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

  // Tests: from now on every sample a voice plays is decoded and kept, voice
  // after voice within each update, interleaved as in its clip.
  void SetCapture(bool on) { capture_ = on; }
  std::vector<std::int16_t> TakeCaptured() { return std::move(captured_); }

 private:
  friend class NullAudioVoice;
  void Forget(NullAudioVoice* voice);

  std::vector<NullAudioVoice*> voices_;
  float masterGain_ = 1.0f;
  bool capture_ = false;
  std::vector<std::int16_t> captured_;
};

}  // namespace eng
