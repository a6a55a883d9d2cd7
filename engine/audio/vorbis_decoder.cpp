// The one translation unit that compiles the Vorbis decoder itself.

#include "engine/audio/audio_decoders.h"

#include <climits>
#include <cstdlib>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace eng::audio_detail {

bool DecodeVorbis(std::span<const std::uint8_t> bytes, DecodedPcm& out, std::string& error) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "file too large";
    return false;
  }
  int channels = 0;
  int rate = 0;
  short* data = nullptr;
  int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &data);
  if (frames < 0 || !data) {
    std::free(data);
    error = frames == -2 ? "out of memory" : "not a readable Ogg Vorbis stream";
    return false;
  }
  out.frequency = rate;
  out.channels = channels;
  out.pcm.assign(data, data + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
  std::free(data);
  return true;
}

}  // namespace eng::audio_detail
