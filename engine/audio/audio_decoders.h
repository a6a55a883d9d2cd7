#pragma once
// Format decoders behind AudioClip. Each fills `out` and returns true, or
// leaves a reason in `error` and returns false.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng::audio_detail {

struct DecodedPcm {
  int frequency = 0;
  int channels = 0;
  std::vector<std::int16_t> pcm;  // interleaved
};

bool DecodeVorbis(std::span<const std::uint8_t> bytes, DecodedPcm& out, std::string& error);
bool DecodeWav(std::span<const std::uint8_t> bytes, DecodedPcm& out, std::string& error);

}  // namespace eng::audio_detail
