/*
 * Keeps play time for voices by counting samples instead of sounding them. The device holds plain
 * pointers to its voices, while whoever called CreateVoice owns them; a voice takes itself off the
 * list when destroyed, and a device that goes first cuts the link through Orphan. Each Update
 * hands the elapsed seconds to the listed voices, and a running voice turns them into whole
 * samples and moves its ClipStream by that many, through Read and then Advance.
 */
#include "engine/audio/null_audio_device.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/audio_clip.h"

namespace eng {

class NullAudioVoice final : public AudioVoice {
 public:
  explicit NullAudioVoice(NullAudioDevice* device) : device_(device) {}
  ~NullAudioVoice() override {
    if (device_) device_->Forget(this);
  }

  // A new stream starts without looping, so the stored flag is applied again. Loop points live
  // only in the stream and go with it.
  void SetClip(std::shared_ptr<const AudioClip> clip) override {
    Stop();
    stream_.reset();
    if (clip) {
      stream_.emplace(std::move(clip));
      stream_->SetLooping(looping_);
    }
  }
  void SetGain(float) override {}
  void SetLooping(bool loop) override {
    looping_ = loop;
    if (stream_) stream_->SetLooping(loop);
  }
  void SetLoopPoints(const LoopPoints& points) override {
    if (stream_) stream_->SetLoopPoints(points);
  }
  int LoopJumps() const override { return stream_ ? stream_->JumpsTaken() : 0; }
  void SetSpatial(bool, Vec3) override {}

  void Start() override {
    if (running_ || !stream_) return;
    running_ = true;
    carry_ = 0.0;
  }
  void Pause() override { running_ = false; }
  void Stop() override {
    running_ = false;
    carry_ = 0.0;
    if (stream_) stream_->Seek(0);
  }
  bool Running() const override { return running_; }
  std::int64_t Offset() const override { return stream_ ? stream_->Position() : 0; }
  void SetOffset(std::int64_t samples) override {
    carry_ = 0.0;
    if (stream_) stream_->Seek(samples);
  }

  void Advance(double seconds, std::vector<std::int16_t>* capture) {
    if (!running_ || !stream_ || !(seconds > 0.0)) return;
    // Whole samples move; the fraction carries into the next frame. The slack
    // keeps 1/60 s at 44.1 kHz at exactly 735 samples despite binary rounding.
    carry_ += seconds * stream_->Clip().Frequency();
    // At 22050 Hz, steps of 0.01 s are worth 220.5 samples: the first moves 220 and keeps 0.5, the
    // second moves 221.
    const double whole = std::floor(carry_ + 1e-6);
    carry_ = std::max(0.0, carry_ - whole);
    std::int64_t left = static_cast<std::int64_t>(whole);
    const auto channels = static_cast<std::size_t>(stream_->Clip().Channels());
    while (left > 0) {
      if (stream_->Buffered() == 0) {
        // Reads no further than this step plays, so the stream's buffer is empty again afterwards
        // and the captured samples are the played ones.
        const int want = static_cast<int>(std::min<std::int64_t>(left, 1 << 16));
        std::int16_t* out = nullptr;
        if (capture) {
          capture->resize(capture->size() + static_cast<std::size_t>(want) * channels);
          // Taken after the resize, which may move the storage.
          out = capture->data() + capture->size() - static_cast<std::size_t>(want) * channels;
        }
        const int got = stream_->Read(out, want);
        if (capture) capture->resize(capture->size() - static_cast<std::size_t>(want - got) * channels);
        if (got == 0) break;
      }
      const std::int64_t take = std::min(left, stream_->Buffered());
      stream_->Advance(take);
      left -= take;
    }
    // Stop also rewinds, so a clip that played out reads as stopped at offset 0.
    if (stream_->PlayedOut()) Stop();
  }

  void Orphan() { device_ = nullptr; }

 private:
  NullAudioDevice* device_;
  std::optional<ClipStream> stream_;
  bool looping_ = false;
  bool running_ = false;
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
  for (NullAudioVoice* v : voices_) v->Advance(unscaledDelta, capture_ ? &captured_ : nullptr);
}

void NullAudioDevice::Forget(NullAudioVoice* voice) {
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

std::unique_ptr<AudioDevice> CreateNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }

}  // namespace eng
