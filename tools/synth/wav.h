/*
 * Builds a complete WAV file in memory as a byte string, which WriteBytes can store as it stands.
 * EncodeWav passes each sample through ToPcm16 on the way. Nothing is kept between calls, and the
 * file helpers report failure by throwing.
 */
#pragma once
// 16-bit PCM WAV and the small file helpers the sound tools share.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Written through a temporary file, so a failed run never leaves half a file.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  const std::filesystem::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  // The inner block has closed the stream by now; the rename replaces an existing file at path.
  std::filesystem::rename(tmp, path);
}

inline std::int16_t ToPcm16(double v) {
  // Clamping first keeps loud mixes from wrapping round. The scale is symmetric: -1.0 gives
  // -32767, and 0.5 gives 16384.
  const double s = std::round(std::max(-1.0, std::min(1.0, v)) * 32767.0);
  return static_cast<std::int16_t>(s);
}

// Interleaved float samples in -1..1 as a 16-bit WAV file's bytes.
inline std::string EncodeWav(const std::vector<float>& interleaved, int channels, int rate) {
  std::string out;
  auto u32 = [&](std::uint32_t v) {
    // Low byte first, as RIFF needs, whatever the host's byte order.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
  out += "RIFF";
  // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header, then
  // the samples.
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second: 44100 Hz stereo gives 176400.
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out += "data";
  u32(dataBytes);
  // The unsigned cast keeps the two's complement bits, so -1 is stored as FF FF.
  for (float f : interleaved) u16(static_cast<std::uint16_t>(ToPcm16(f)));
  return out;
}

}  // namespace synth
