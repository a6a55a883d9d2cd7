#pragma once
// Sound fixtures made at test time: synthesised PCM written as WAV or encoded
// to Ogg Vorbis in a temporary folder that goes away with the fixture.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audio_test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// `interleaved` holds channels x frames values.
std::vector<std::uint8_t> WavBytes16(int frequency, int channels, const std::vector<std::int16_t>& interleaved);
std::vector<std::uint8_t> WavBytes8(int frequency, int channels, const std::vector<std::uint8_t>& interleaved);
// Values in -1..1, interleaved.
std::vector<std::uint8_t> OggVorbisBytes(int frequency, int channels, const std::vector<float>& interleaved);

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A sine of `hz` at `amplitude` (0..1), `frames` long.
std::vector<float> Sine(int frequency, double hz, int frames, double amplitude);
std::vector<std::int16_t> ToPcm16(const std::vector<float>& values);

}  // namespace audio_test
