// Preferences file: anything in it reads without a crash, and a value set
// and saved afterwards reads back after a restart.
#include <filesystem>

#include "engine/files.h"
#include "engine/prefs.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const fs::path root = qvfuzz::WorkDir() / "prefs";
  qvfuzz::SetUpOnce([&] { eng::Files::OverrideDataRoot(root.string()); });
  std::error_code ec;
  fs::remove_all(root, ec);  // damaged copies are kept aside: start clean each time
  qvfuzz::WriteFile(root / "PlayerPrefs.json", data, size);
  eng::PlayerPrefs::Reload();
  for (const char* key : {"", "a", "_Setting_BGM_Volume", "_Setting_DefaultPlayerName"}) {
    (void)eng::PlayerPrefs::GetInt(key, 7);
    (void)eng::PlayerPrefs::GetString(key, "x");
  }
  eng::PlayerPrefs::SetInt("_fuzz_probe", 12345);
  qvfuzz::Require(eng::PlayerPrefs::Save());
  eng::PlayerPrefs::Reload();
  qvfuzz::Require(eng::PlayerPrefs::GetInt("_fuzz_probe") == 12345);
  return 0;
}
