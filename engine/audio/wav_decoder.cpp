// WAV through SDL's reader, which knows the PCM, float and ADPCM variants;
// whatever it reads is converted to 16-bit samples at the file's own rate.

#include <SDL.h>

#include <climits>
#include <cstring>

#include "engine/audio/audio_decoders.h"

namespace eng::audio_detail {

// Fills out only on the paths that return true; on false only error is set and out keeps what it
// held. SDL's buffer has to be released on every path once the load has succeeded.
bool DecodeWav(std::span<const std::uint8_t> bytes, DecodedPcm& out, std::string& error) {
  // SDL takes the size as an int, so a larger span would turn negative or wrap in the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "file too large";
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec wav{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  // The argument 1 makes SDL close rw itself, on failure too, so no path here closes it.
  if (!SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len)) {
    error = SDL_GetError();
    return false;
  }
  const int channels = wav.channels;
  const int frequency = wav.freq;
  if (channels <= 0 || frequency <= 0) {
    SDL_FreeWAV(buf);
    error = "bad channel count or rate";
    return false;
  }

  if (len == 0 || !buf) {
    SDL_FreeWAV(buf);
    out.frequency = frequency;
    out.channels = channels;
    out.pcm.clear();
    return true;
  }
  if (wav.format == AUDIO_S16SYS) {
    out.pcm.resize(len / sizeof(std::int16_t));
    std::memcpy(out.pcm.data(), buf, out.pcm.size() * sizeof(std::int16_t));
    SDL_FreeWAV(buf);
  } else {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels, wav.freq) < 0) {
      SDL_FreeWAV(buf);
      error = SDL_GetError();
      return false;
    }
    // SDL converts in place, so the buffer must hold the largest stage: 1000 bytes of 8-bit sound
    // with a len_mult of 2 need 2000 bytes, though only the first 1000 are filled here.
    std::vector<Uint8> work(static_cast<std::size_t>(len) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
      error = SDL_GetError();
      return false;
    }
    // len_cvt is the length after conversion: 4000 bytes of 32-bit float become 2000 bytes, thus
    // 1000 samples.
    const std::size_t outBytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : len;
    out.pcm.resize(outBytes / sizeof(std::int16_t));
    std::memcpy(out.pcm.data(), work.data(), out.pcm.size() * sizeof(std::int16_t));
  }
  // A torn last frame is dropped rather than read half.
  out.pcm.resize(out.pcm.size() - out.pcm.size() % static_cast<std::size_t>(channels));
  out.frequency = frequency;
  out.channels = channels;
  return true;
}

}  // namespace eng::audio_detail
