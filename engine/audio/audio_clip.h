#pragma once
// Decoded sound data: 16-bit PCM, interleaved, kept whole in memory so every
// player can seek to an exact sample. Decoding touches no audio device, so a
// clip may be loaded on a worker thread and handed to the main thread.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
 public:
  // Ogg Vorbis or WAV, told apart by the file's own header. The clip's name is
  // the file name without folder and extension. Null (with a log line) when the
  // file cannot be read or decoded.
  static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path);
  static std::shared_ptr<AudioClip> LoadFromMemory(std::span<const std::uint8_t> bytes, std::string name);
  // Takes interleaved samples as they are; null when there are none or the
  // shape does not add up.
  static std::shared_ptr<AudioClip> FromPcm(std::string name, int frequency, int channels,
                                            std::vector<std::int16_t> interleaved);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Frequency() const { return frequency_; }
  int Channels() const { return channels_; }
  // Sample frames: samples per channel.
  int Samples() const { return samples_; }
  // Seconds.
  float Length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }

  std::span<const std::int16_t> Pcm() const { return pcm_; }
  // Fills `out` with floats in -1..1, interleaved, starting at sample frame
  // `offsetSamples` and wrapping at the end, out.size() values in all. False
  // (and `out` untouched) when the offset is outside the clip.
  bool GetData(std::span<float> out, int offsetSamples) const;

 private:
  AudioClip() = default;

  std::string name_;
  int frequency_ = 0;
  int channels_ = 0;
  int samples_ = 0;
  std::vector<std::int16_t> pcm_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng
