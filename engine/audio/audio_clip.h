#pragma once
// Sound data, 16-bit PCM interleaved, in one of two forms. Short sounds are
// decoded whole into memory. Long Ogg Vorbis (music) keeps its compressed
// bytes and is decoded a chunk at a time by each voice that plays it, so a
// three-minute track costs its file size instead of thirty megabytes; seeks
// stay sample-exact either way. Loading touches no audio device, so a clip may
// be loaded on a worker thread and handed to the main thread.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
 public:
  // Ogg Vorbis longer than this many seconds is streamed, not decoded whole.
  static constexpr double kStreamAboveSeconds = 10.0;

  // Ogg Vorbis or WAV, told apart by the file's own header. The clip's name is
  // the file name without folder and extension. Null (with a log line) when the
  // file cannot be read or decoded.
  static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path);
  static std::shared_ptr<AudioClip> LoadFromMemory(std::span<const std::uint8_t> bytes, std::string name);
  // Takes interleaved samples as they are; null when there are none or the
  // shape does not add up.
  static std::shared_ptr<AudioClip> FromPcm(std::string name, int frequency, int channels,
                                            std::vector<std::int16_t> interleaved);
  // Ogg Vorbis kept compressed whatever its length (tests, tools).
  static std::shared_ptr<AudioClip> StreamedVorbis(std::span<const std::uint8_t> bytes, std::string name);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Frequency() const { return frequency_; }
  int Channels() const { return channels_; }
  // Sample frames: samples per channel.
  int Samples() const { return samples_; }
  // Seconds.
  float Length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }

  // True for a clip kept compressed; its Pcm() is empty and ClipReader
  // decodes it.
  bool Streamed() const { return !encoded_.empty(); }
  std::span<const std::int16_t> Pcm() const { return pcm_; }
  std::span<const std::uint8_t> Encoded() const { return encoded_; }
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
  std::vector<std::uint8_t> encoded_;  // Ogg Vorbis of a streamed clip
};

// Reads a clip's samples in order from any sample frame: a copy for a whole
// clip, a Vorbis decoder of its own for a streamed one (a reader per voice).
class ClipReader {
 public:
  virtual ~ClipReader() = default;
  // Null (with a log line) when a streamed clip's decoder does not open.
  static std::unique_ptr<ClipReader> Open(std::shared_ptr<const AudioClip> clip);
  // `frame` is clamped to 0 .. samples.
  virtual void Seek(std::int64_t frame) = 0;
  // Up to `frames` frames into `out` (channels x frames values); fewer only
  // at the end of the clip.
  virtual int Read(std::int16_t* out, int frames) = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng
