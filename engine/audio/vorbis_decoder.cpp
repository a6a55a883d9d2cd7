// The one translation unit that compiles the Vorbis decoder itself.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_decoders.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wsign-compare"
#ifndef __clang__  // a GCC-only warning
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace eng::audio_detail {
namespace {

// The decoder reads from `bytes` in place and makes no copy, so they have to outlive the handle.
// The caller closes the handle; on failure it gets nullptr and a reason in `error`.
stb_vorbis* OpenMemory(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "file too large";
    return nullptr;
  }
  int code = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
  if (!v) error = code == VORBIS_outofmem ? "out of memory" : "not a readable Ogg Vorbis stream";
  return v;
}

// at_ is the next frame to hand out, and Seek and Read keep it within 0 to Samples(). Holding
// clip_ keeps the clip alive as long as the decoder that was opened on its encoded bytes.
class VorbisReader final : public ClipReader {
 public:
  VorbisReader(std::shared_ptr<const AudioClip> clip, stb_vorbis* v) : clip_(std::move(clip)), v_(v) {}
  ~VorbisReader() override { stb_vorbis_close(v_); }

  void Seek(std::int64_t frame) override {
    frame = std::clamp<std::int64_t>(frame, 0, clip_->Samples());
    if (frame == at_) return;
    at_ = frame;
    // Past the last sample the decoder has nothing to give; no seek needed.
    if (frame < clip_->Samples()) stb_vorbis_seek(v_, static_cast<unsigned>(frame));
  }

  int Read(std::int16_t* out, int frames) override {
    const int channels = clip_->Channels();
    const int want = static_cast<int>(std::min<std::int64_t>(frames, clip_->Samples() - at_));
    int done = 0;
    while (done < want) {
      // The decoder takes its room as a count of shorts but returns frames, hence the factor on
      // one side only. With 100 stereo frames wanted, 200 goes in and at most 100 comes back.
      const int got =
          stb_vorbis_get_samples_short_interleaved(v_, channels, out + done * channels, (want - done) * channels);
      if (got <= 0) break;
      done += got;
    }
    // A stream shorter than its header said reads as silence to the end.
    std::fill(out + done * channels, out + want * channels, std::int16_t{0});
    // Counts padded silence as read too, so the reader's position stays in step with the clip.
    at_ += want;
    return want;
  }

 private:
  std::shared_ptr<const AudioClip> clip_;
  stb_vorbis* v_;
  std::int64_t at_ = 0;
};

}  // namespace

bool ProbeVorbis(std::span<const std::uint8_t> bytes, VorbisInfo& out, std::string& error) {
  stb_vorbis* v = OpenMemory(bytes, error);
  if (!v) return false;
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  out.frequency = static_cast<int>(info.sample_rate);
  out.channels = info.channels;
  out.frames = stb_vorbis_stream_length_in_samples(v);
  stb_vorbis_close(v);
  // `out` is already filled when this check fails, so its values count only when true is returned.
  if (out.frames <= 0 || out.frames > INT_MAX) {
    error = "no usable stream length";
    return false;
  }
  return true;
}

std::unique_ptr<ClipReader> OpenVorbisReader(std::shared_ptr<const AudioClip> clip) {
  std::string error;
  stb_vorbis* v = OpenMemory(clip->Encoded(), error);
  if (!v) return nullptr;
  return std::make_unique<VorbisReader>(std::move(clip), v);
}

bool DecodeVorbis(std::span<const std::uint8_t> bytes, DecodedPcm& out, std::string& error) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "file too large";
    return false;
  }
  int channels = 0;
  int rate = 0;
  short* data = nullptr;
  // The decoder allocates `data` with malloc and leaves freeing it to the caller. After an early
  // failure it is still null, which free accepts.
  int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &data);
  if (frames < 0 || !data) {
    std::free(data);
    error = frames == -2 ? "out of memory" : "not a readable Ogg Vorbis stream";
    return false;
  }
  out.frequency = rate;
  out.channels = channels;
  // Widened before multiplying, as the product of two ints could overflow on a long clip.
  out.pcm.assign(data, data + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
  std::free(data);
  return true;
}

}  // namespace eng::audio_detail
