#pragma once
// Format decoders behind AudioClip. Each fills `out` and returns true, or
// leaves a reason in `error` and returns false.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {
class AudioClip;
class ClipReader;
}  // namespace eng

namespace eng::audio_detail {

struct DecodedPcm {
  int frequency = 0;
  int channels = 0;
  std::vector<std::int16_t> pcm;  // interleaved
};

struct VorbisInfo {
  int frequency = 0;
  int channels = 0;
  std::int64_t frames = 0;
};

// Reads the stream's header and length without decoding it.
bool ProbeVorbis(std::span<const std::uint8_t> bytes, VorbisInfo& out, std::string& error);
bool DecodeVorbis(std::span<const std::uint8_t> bytes, DecodedPcm& out, std::string& error);
// A chunk-at-a-time decoder over a streamed clip's bytes; null when they do
// not open.
std::unique_ptr<ClipReader> OpenVorbisReader(std::shared_ptr<const AudioClip> clip);
bool DecodeWav(std::span<const std::uint8_t> bytes, DecodedPcm& out, std::string& error);

}  // namespace eng::audio_detail
