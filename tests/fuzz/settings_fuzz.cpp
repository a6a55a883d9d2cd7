// The settings as loaded from a preferences file of any content.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/game_settings.h"
#include "engine/files.h"
#include "engine/prefs.h"
#include "fuzz_wrap.h"

// Writes the input as the preferences file, loads the settings from it and aborts if a volume, the
// render size or the scaled resolution leaves its range. The folder and the screen backend are set
// up once per process and shared by all runs, while the file, the preferences and the settings are
// renewed on each run. A save and a second load then have to keep the music volume and the render
// size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qv;
  fuzz::Quiet();
  static const std::string root = [] {
    // The process id keeps fuzzers running side by side out of each other's preferences file.
    auto dir = std::filesystem::temp_directory_path() / ("qv_settings_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    eng::Files::OverrideDataRoot(dir.string());
    GameSettings::SetScreenBackend(
        std::make_shared<FixedScreen>(ScreenState{{1366, 768}, ScreenMode::Windowed, {{1920, 1080}}}));
    return dir.string();
  }();
  eng::Files::WriteBytes(eng::PlayerPrefs::FilePath(), std::span<const std::uint8_t>(data, size));
  std::filesystem::remove(eng::PlayerPrefs::FilePath() + ".bad");
  // The bytes were written past PlayerPrefs, so it has to reread the file before the settings load
  // from it.
  eng::PlayerPrefs::Reload();
  GameSettings::ResetForTesting();
  GameSettings::Load();
  if (GameSettings::bgmVolume < 0 || GameSettings::bgmVolume > 100) std::abort();
  if (GameSettings::soundVolume < 0 || GameSettings::soundVolume > 100) std::abort();
  if (GameSettings::renderSizePercent < 30 || GameSettings::renderSizePercent > 100) std::abort();
  const ResolutionInfo target = GameSettings::ScaledSize(GameSettings::windowSize, GameSettings::renderSizePercent);
  if (target.width > GameSettings::windowSize.width || target.height > GameSettings::windowSize.height) std::abort();
  GameSettings::ApplyRenderScale();
  GameSettings::ApplyBgmVolume();
  if (GameSettings::bgmVolumeFactor < 0.0f || GameSettings::bgmVolumeFactor > 1.0f) std::abort();
  // Saving what was loaded and loading it again changes nothing.
  const auto bgm = GameSettings::bgmVolume;
  const auto render = GameSettings::renderSizePercent;
  GameSettings::Save();
  GameSettings::Load();
  if (GameSettings::bgmVolume != bgm || GameSettings::renderSizePercent != render) std::abort();
  return 0;
}
