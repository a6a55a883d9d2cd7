#include "engine/audio/null_audio_device.h"

#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace eng {

class NullAudioVoice final : public AudioVoice {
 public:
  explicit NullAudioVoice(NullAudioDevice* device) : device_(device) {}
  ~NullAudioVoice() override {
    if (device_) device_->Forget(this);
  }

  void SetClip(std::shared_ptr<const AudioClip> clip) override {
    Stop();
    clip_ = std::move(clip);
  }
  void SetGain(float) override {}
  void SetLooping(bool loop) override { looping_ = loop; }
  void SetSpatial(bool, Vec3) override {}

  void Start() override {
    if (running_ || !clip_) return;
    running_ = true;
    carry_ = 0.0;
  }
  void Pause() override { running_ = false; }
  void Stop() override {
    running_ = false;
    offset_ = 0;
    carry_ = 0.0;
  }
  bool Running() const override { return running_; }
  std::int64_t Offset() const override { return offset_; }
  void SetOffset(std::int64_t samples) override {
    offset_ = samples;
    carry_ = 0.0;
  }

  void Advance(double seconds) {
    if (!running_ || !clip_ || !(seconds > 0.0)) return;
    // Whole samples move; the fraction carries into the next frame. The slack
    // keeps 1/60 s at 44.1 kHz at exactly 735 samples despite binary rounding.
    carry_ += seconds * clip_->Frequency();
    const double whole = std::floor(carry_ + 1e-6);
    carry_ = std::max(0.0, carry_ - whole);
    offset_ += static_cast<std::int64_t>(whole);
    const std::int64_t length = clip_->Samples();
    if (offset_ < length) return;
    if (looping_) {
      offset_ %= length;
    } else {
      Stop();
    }
  }

  void Orphan() { device_ = nullptr; }

 private:
  NullAudioDevice* device_;
  std::shared_ptr<const AudioClip> clip_;
  bool looping_ = false;
  bool running_ = false;
  std::int64_t offset_ = 0;
  double carry_ = 0.0;
};

NullAudioDevice::~NullAudioDevice() {
  for (NullAudioVoice* v : voices_) v->Orphan();
}

std::unique_ptr<AudioVoice> NullAudioDevice::CreateVoice() {
  auto voice = std::make_unique<NullAudioVoice>(this);
  voices_.push_back(voice.get());
  return voice;
}

void NullAudioDevice::Update(double unscaledDelta) {
  for (NullAudioVoice* v : voices_) v->Advance(unscaledDelta);
}

void NullAudioDevice::Forget(NullAudioVoice* voice) {
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

std::unique_ptr<AudioDevice> CreateNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }

}  // namespace eng
