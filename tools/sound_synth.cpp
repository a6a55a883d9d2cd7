// Writes the game's sound effects: each entry of the voice file's "sounds"
// is one note of a voice of its library, peak-normalised and written as a
// 16-bit 44.1 kHz mono WAV under <assets>/Sound/, and the sound table
// <assets>/AssetSet/sound_asset_collection_mobile.json lists them with their
// volumes. Same voice file, same bytes.
//
//   tool_sound_synth tools/sound/voices.json assets

#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/synth/synth.h"
#include "tools/synth/wav.h"

namespace {

struct SoundEntry {
  std::string name;
  double gate = 0.1;
  double pitch = 1.0;
  double peakDb = -3.0;
  double volume = 1.0;
  std::uint64_t seed = 1;
};

std::vector<float> RenderSound(const synth::Patch& patch, const SoundEntry& e) {
  std::vector<float> pcm = synth::RenderNote(patch, e.pitch, e.gate, 1.0, e.seed);
  double peak = 0.0;
  for (float v : pcm) peak = std::max(peak, static_cast<double>(std::fabs(v)));
  if (peak <= 0.0) throw std::runtime_error(e.name + " is silent");
  const double scale = std::pow(10.0, e.peakDb / 20.0) / peak;
  // A short fade so a sound cut at its end never clicks.
  const std::size_t fade = std::min<std::size_t>(64, pcm.size());
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    double g = scale;
    const std::size_t left = pcm.size() - i;
    if (left <= fade) g *= static_cast<double>(left - 1) / static_cast<double>(fade);
    pcm[i] = static_cast<float>(pcm[i] * g);
  }
  return pcm;
}

std::string FormatVolume(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s VOICES.json ASSET_DIR\n", argv[0]);
    return 2;
  }
  try {
    const nlohmann::json doc = nlohmann::json::parse(synth::ReadText(argv[1]));
    const synth::Library lib = synth::ParseLibrary(doc);
    const std::filesystem::path assets = argv[2];
    std::string table = "{\n  \"$type\": \"SoundAssetCollection\",\n  \"soundList\": [\n";
    const auto& sounds = doc.at("sounds");
    for (std::size_t i = 0; i < sounds.size(); ++i) {
      const auto& j = sounds[i];
      SoundEntry e;
      e.name = j.at("name").get<std::string>();
      e.gate = j.value("gate", e.gate);
      e.pitch = j.value("pitch", e.pitch);
      e.peakDb = j.value("peakDb", e.peakDb);
      e.volume = j.value("volume", e.volume);
      e.seed = j.value("seed", static_cast<std::uint64_t>(i + 1));
      const synth::Patch* patch = lib.Find(j.value("voice", e.name));
      if (!patch) throw std::runtime_error(e.name + ": no voice " + j.value("voice", e.name));
      const std::vector<float> pcm = RenderSound(*patch, e);
      synth::WriteBytes(assets / "Sound" / (e.name + ".wav"), synth::EncodeWav(pcm, 1, synth::kRate));
      std::printf("%-12s %6.1f ms\n", e.name.c_str(), 1000.0 * static_cast<double>(pcm.size()) / synth::kRate);
      table += "    {\"clip\": \"Sound/" + e.name + "\", \"volume\": " + FormatVolume(e.volume) + "}";
      table += i + 1 < sounds.size() ? ",\n" : "\n";
    }
    table += "  ]\n}\n";
    synth::WriteBytes(assets / "AssetSet" / "sound_asset_collection_mobile.json", table);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sound_synth: %s\n", e.what());
    return 1;
  }
  return 0;
}
