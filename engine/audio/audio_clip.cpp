#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_decoders.h"
#include "engine/log.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {
namespace {

enum class Format { Unknown, Wav, Vorbis };

Format Sniff(std::span<const std::uint8_t> b) {
  if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0)
    return Format::Wav;
  if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) return Format::Vorbis;
  return Format::Unknown;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, int frequency, int channels,
                                              std::vector<std::int16_t> interleaved) {
  if (frequency <= 0 || channels <= 0 || interleaved.empty() ||
      interleaved.size() % static_cast<std::size_t>(channels) != 0 ||
      interleaved.size() / static_cast<std::size_t>(channels) > static_cast<std::size_t>(INT_MAX)) {
    Log::Error("AudioClip: {0} has no usable samples ({1} Hz, {2} channels, {3} values)", name, frequency,
               channels, interleaved.size());
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->frequency_ = frequency;
  clip->channels_ = channels;
  clip->samples_ = static_cast<int>(interleaved.size() / static_cast<std::size_t>(channels));
  clip->pcm_ = std::move(interleaved);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::span<const std::uint8_t> bytes, std::string name) {
  audio_detail::DecodedPcm pcm;
  std::string error;
  bool ok = false;
  switch (Sniff(bytes)) {
    case Format::Wav: ok = audio_detail::DecodeWav(bytes, pcm, error); break;
    case Format::Vorbis: ok = audio_detail::DecodeVorbis(bytes, pcm, error); break;
    case Format::Unknown: error = "neither WAV nor Ogg Vorbis"; break;
  }
  if (!ok) {
    Log::Error("AudioClip: cannot decode {0}: {1}", name, error);
    return nullptr;
  }
  return FromPcm(std::move(name), pcm.frequency, pcm.channels, std::move(pcm.pcm));
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("AudioClip: cannot open {0}", path);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Log::Error("AudioClip: cannot read {0}", path);
    return nullptr;
  }
  return LoadFromMemory(bytes, std::filesystem::path(path).stem().string());
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
  if (offsetSamples < 0 || offsetSamples >= samples_) return false;
  const std::size_t total = pcm_.size();
  std::size_t at = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
  for (float& v : out) {
    v = static_cast<float>(pcm_[at]) / 32768.0f;
    if (++at == total) at = 0;
  }
  return true;
}

}  // namespace eng
