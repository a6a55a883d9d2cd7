/*
 * Turns sound bytes into clips and hands out readers over them. LoadFromFile reads a file whole
 * and passes it to LoadFromMemory, which picks the format from the leading bytes, then either
 * keeps long Vorbis compressed through StreamedVorbis or decodes to PCM and finishes in FromPcm.
 * Both of those check before they build, so a clip comes out with a positive rate and channel
 * count or not at all. ClipReader::Open hides which form a clip has, and GetData uses it for the
 * streamed form.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_decoders.h"
#include "engine/log.h"

namespace eng {
namespace {

enum class Format { Unknown, Wav, Vorbis };

Format Sniff(std::span<const std::uint8_t> b) {
  // RIFF alone is not enough, since other formats share that container: WAVE must stand at byte 8,
  // after the four-byte size. The length tests come first so that short or empty input is not read
  // past its end.
  if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0)
    return Format::Wav;
  if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) return Format::Vorbis;
  return Format::Unknown;
}

// A whole clip read in place.
class PcmReader final : public ClipReader {
 public:
  explicit PcmReader(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}
  void Seek(std::int64_t frame) override { at_ = std::clamp<std::int64_t>(frame, 0, clip_->Samples()); }
  int Read(std::int16_t* out, int frames) override {
    // Near the end the request shrinks: at frame 8 of 10, asking for 4 returns 2, and the next
    // call returns 0.
    const int n = static_cast<int>(std::min<std::int64_t>(frames, clip_->Samples() - at_));
    const auto channels = static_cast<std::size_t>(clip_->Channels());
    const auto pcm =
        clip_->Pcm().subspan(static_cast<std::size_t>(at_) * channels, static_cast<std::size_t>(n) * channels);
    std::copy(pcm.begin(), pcm.end(), out);
    at_ += n;
    return n;
  }

 private:
  std::shared_ptr<const AudioClip> clip_;
  std::int64_t at_ = 0;
};

}  // namespace

std::unique_ptr<ClipReader> ClipReader::Open(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return nullptr;
  if (!clip->Streamed()) return std::make_unique<PcmReader>(std::move(clip));
  // Copied first, because the move below leaves clip null and the log line still needs the name.
  const std::string name = clip->Name();
  auto reader = audio_detail::OpenVorbisReader(std::move(clip));
  if (!reader) Log::Error("AudioClip: cannot open a decoder on {0}", name);
  return reader;
}

std::shared_ptr<AudioClip> AudioClip::StreamedVorbis(std::span<const std::uint8_t> bytes, std::string name) {
  audio_detail::VorbisInfo info;
  std::string error;
  if (Sniff(bytes) != Format::Vorbis) error = "not Ogg Vorbis";
  if (error.empty() && audio_detail::ProbeVorbis(bytes, info, error) && info.frequency > 0 && info.channels > 0) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->frequency_ = info.frequency;
    clip->channels_ = info.channels;
    clip->samples_ = static_cast<int>(info.frames);
    clip->encoded_.assign(bytes.begin(), bytes.end());
    return clip;
  }
  if (error.empty()) error = "no sample rate or channels";
  Log::Error("AudioClip: cannot decode {0}: {1}", name, error);
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, int frequency, int channels,
                                              std::vector<std::int16_t> interleaved) {
  // The channel test must stay ahead of the modulo and the division, which would otherwise divide
  // by zero. Five values for 2 channels leave a remainder of 1 and are refused, and the frame
  // count must fit the int that Samples() returns.
  if (frequency <= 0 || channels <= 0 || interleaved.empty() ||
      interleaved.size() % static_cast<std::size_t>(channels) != 0 ||
      interleaved.size() / static_cast<std::size_t>(channels) > static_cast<std::size_t>(INT_MAX)) {
    Log::Error("AudioClip: {0} has no usable samples ({1} Hz, {2} channels, {3} values)", name, frequency, channels,
               interleaved.size());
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
  const Format format = Sniff(bytes);
  if (format == Format::Vorbis) {
    audio_detail::VorbisInfo info;
    // At 44100 Hz the limit is 441000 frames: a clip of exactly that length is still decoded
    // whole, one frame more is streamed.
    if (audio_detail::ProbeVorbis(bytes, info, error) && info.frequency > 0 &&
        static_cast<double>(info.frames) > kStreamAboveSeconds * info.frequency)
      return StreamedVorbis(bytes, std::move(name));
    // A failed probe is not final; the full decode below gets its own try and reports its own
    // reason.
    error.clear();
  }
  switch (format) {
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
  if (Streamed()) {
    // A reader of its own over the bytes; the clip is not owned here.
    std::shared_ptr<const AudioClip> self(std::shared_ptr<const AudioClip>{}, this);
    // The pointer shares no ownership, so the reader must not outlive this call.
    auto reader = ClipReader::Open(self);
    if (!reader) return false;
    reader->Seek(offsetSamples);
    std::vector<std::int16_t> chunk(4096 * static_cast<std::size_t>(channels_));
    std::size_t filled = 0;
    while (filled < out.size()) {
      const int frames = reader->Read(chunk.data(), 4096);
      // Zero frames means the end of the clip, so reading goes on from frame 0 until out is full.
      if (frames == 0) {
        reader->Seek(0);
        continue;
      }
      const std::size_t values = std::min(out.size() - filled, static_cast<std::size_t>(frames) * channels_);
      for (std::size_t i = 0; i < values; ++i) out[filled + i] = static_cast<float>(chunk[i]) / 32768.0f;
      filled += values;
    }
    return true;
  }
  const std::size_t total = pcm_.size();
  // Counts values, not frames: offset 3 in a stereo clip of 4 frames starts at value 6, and after
  // value 7 wraps to 0.
  std::size_t at = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
  for (float& v : out) {
    v = static_cast<float>(pcm_[at]) / 32768.0f;
    if (++at == total) at = 0;
  }
  return true;
}

}  // namespace eng
