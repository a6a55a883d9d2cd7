/*
 * Builds the audio test inputs in code, so no binary files are needed: WAV bytes are written field
 * by field, and Ogg Vorbis bytes come from running libvorbis and libogg over float samples. Sine
 * and ToPcm16 supply signals, and TempDir with WriteFile puts the bytes on disk for tests that
 * load by path. Multichannel input is interleaved throughout.
 */
#include "tests/engine/audio_fixtures.h"

#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace audio_test {
namespace {

// Low byte first, as RIFF requires: 0x01020304 is stored as 04 03 02 01, whatever the byte order
// of the host.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Writes exactly four characters without the terminator, so a shorter name needs padding, as in
// "fmt " with its space.
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::vector<std::uint8_t> WavBytes(int frequency, int channels, int bits, const std::uint8_t* data,
                                   std::uint32_t dataBytes) {
  std::vector<std::uint8_t> b;
  // Bytes in one frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4.
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  PutTag(b, "RIFF");
  // Counts everything after this field: the WAVE tag, the fmt chunk, the LIST chunk and the data
  // header make 48 bytes, plus the samples. Adding or resizing a chunk below means changing this
  // sum.
  Put32(b, 4 + 8 + 16 + 8 + 4 + 8 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, static_cast<std::uint16_t>(channels));
  Put32(b, static_cast<std::uint32_t>(frequency));
  Put32(b, static_cast<std::uint32_t>(frequency) * blockAlign);
  Put16(b, blockAlign);
  Put16(b, static_cast<std::uint16_t>(bits));
  // An unrelated chunk before the data, as editors write them.
  PutTag(b, "LIST");
  Put32(b, 4);
  PutTag(b, "INFO");
  PutTag(b, "data");
  Put32(b, dataBytes);
  b.insert(b.end(), data, data + dataBytes);
  return b;
}

}  // namespace

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running in parallel, and the counter separates
  // directories within one process.
  path_ = std::filesystem::temp_directory_path() /
          ("qv_audio_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which matters because an exception
  // leaving a destructor ends the program.
  std::filesystem::remove_all(path_, ec);
}

std::vector<std::uint8_t> WavBytes16(int frequency, int channels, const std::vector<std::int16_t>& interleaved) {
  std::vector<std::uint8_t> data;
  // The cast keeps the bit pattern, so -1 is stored as FF FF.
  for (std::int16_t v : interleaved) Put16(data, static_cast<std::uint16_t>(v));
  return WavBytes(frequency, channels, 16, data.data(), static_cast<std::uint32_t>(data.size()));
}

std::vector<std::uint8_t> WavBytes8(int frequency, int channels, const std::vector<std::uint8_t>& interleaved) {
  return WavBytes(frequency, channels, 8, interleaved.data(), static_cast<std::uint32_t>(interleaved.size()));
}

std::vector<std::uint8_t> OggVorbisBytes(int frequency, int channels, const std::vector<float>& interleaved) {
  std::vector<std::uint8_t> out;
  auto writePage = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };

  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, frequency, 0.5f) != 0) throw std::runtime_error("vorbis init");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);

  ogg_packet header, comments, codebooks;
  // A Vorbis stream must open with these three packets in this order. The flush below forces them
  // out, so that audio data starts on a fresh page.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) writePage(page);

  const int frames = static_cast<int>(interleaved.size()) / channels;
  const int chunk = 1024;
  // Takes every block the encoder has ready, through analysis and bitrate management, into the Ogg
  // stream. Pageout yields a page only when enough data has gathered; the rest waits for a later
  // call or the final flush.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) writePage(page);
      }
    }
  };
  for (int at = 0; at < frames; at += chunk) {
    // The last chunk may be shorter: 22050 frames make 21 chunks of 1024 and one of 546.
    const int n = std::min(chunk, frames - at);
    // The encoder wants one array per channel, so the loop below splits the interleaved input.
    float** buffer = vorbis_analysis_buffer(&vd, n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[static_cast<std::size_t>((at + i) * channels + c)];
    vorbis_analysis_wrote(&vd, n);
    drain();
  }
  // Zero frames tells the encoder that the input has ended. Drain must run once more to collect
  // the remaining blocks, and the flush then writes the last, partly filled page.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &page) != 0) writePage(page);

  // Torn down in reverse order of setup, since the block and the dsp state depend on the vi they
  // were set up with.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in an error state, so this one check covers opening as well as
  // writing.
  if (!f) throw std::runtime_error("cannot write fixture " + path.string());
}

std::vector<float> Sine(int frequency, double hz, int frames, double amplitude) {
  std::vector<float> v(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
    v[static_cast<std::size_t>(i)] =
        static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / frequency));
  return v;
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& values) {
  std::vector<std::int16_t> out(values.size());
  // Clamping comes first so that the cast cannot overflow: 2.0 becomes 32767 and -1.0 becomes
  // -32767, while 0.5 gives 16383.5 and rounds to 16384.
  for (std::size_t i = 0; i < values.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(values[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

}  // namespace audio_test
