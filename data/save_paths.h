#pragma once
// Where the saved data lives, and the small file helpers the save and replay
// stores share: capped reads, setting a damaged file aside, the save's XOR.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class SavePaths {
 public:
  // Built afresh on every call: the data root may change (tests).
  static std::string GetDataRoot();
  static std::string GetSaveDir();    // root + "/SaveData/"
  static std::string GetReplayDir();  // root + "/Replay/"
  static std::string GetSaveFilePath();
  static std::string GetReplayFilePath(std::string_view name);

  static constexpr std::string_view kSaveDirName = "/SaveData/";
  static constexpr std::string_view kReplayDirName = "/Replay/";
  static constexpr std::string_view kSaveFileName = "Player.save";
  static constexpr std::string_view kReplayExtension = ".rep";
};

class SaveFileUtil {
 public:
  // The save file's scramble byte. Every save ever written uses it: never
  // change it.
  static constexpr std::uint8_t kSaveXorByte = 0x3C;

  // Creates the folder with its parents when missing. A failure is logged
  // and reported; nothing is thrown.
  static bool EnsureDirectory(std::string_view path);

  static void Scramble(std::span<std::uint8_t> bytes);
  static void Unscramble(std::span<std::uint8_t> bytes) { Scramble(bytes); }

  // The whole file when it is no larger than maxBytes. The size is checked
  // before anything is read; *error says why when there is no result.
  static std::optional<std::vector<std::uint8_t>> ReadCapped(const std::string& path, std::size_t maxBytes,
                                                             std::string* error);

  // Moves a file that could not be used to "<path>.bad", or, when that name
  // is taken, "<path>.<yyyyMMdd-HHmmss>.bad" (a counter after the stamp if
  // needed), so no earlier damaged copy is overwritten. Returns the new path,
  // or none (logged) when the move failed.
  static std::optional<std::string> SetAside(const std::string& path);

  static constexpr std::string_view kDamagedSuffix = ".bad";

  // Cuts UTF-8 text to at most maxBytes without splitting a character.
  static void CapUtf8(std::string& text, std::size_t maxBytes);
};

}  // namespace qv
