#pragma once
// The data root and whole-file access beneath it.
//
// Paths are UTF-8 text. An absolute path is used as given; a relative one is
// taken below the data root and refused when it climbs out of it ("../x",
// "a/../../x"), so a name that came from a file or the player cannot reach
// outside. Failures log one line and give false, an empty list or no value.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Files {
 public:
  // The per-user folder for saves, replays and preferences, without a
  // trailing slash. QV_DATA_ROOT wins over the platform folder so tests and
  // tools never touch the player's real files. Created when missing.
  static std::string DataRoot();
  // Replaces the data root for this process (tests give each case its own
  // folder); an empty text returns to the default.
  static void OverrideDataRoot(std::string root);

  // The absolute form of a path, or empty when it is refused (empty, or a
  // relative path that escapes the data root).
  static std::string Resolve(std::string_view path);

  static bool Exists(std::string_view path);
  static bool FileExists(std::string_view path);
  static bool DirectoryExists(std::string_view path);

  static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view path);
  static std::optional<std::string> ReadText(std::string_view path);

  // Replaces the whole file: the bytes go to a temporary file beside it,
  // which is flushed to the disk and then renamed over the old one, so a
  // crash at any moment leaves either the old or the new copy whole. Missing
  // parent folders are created. On failure the reason goes to *error when
  // given.
  static bool WriteBytes(std::string_view path, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr);
  static bool WriteText(std::string_view path, std::string_view text, std::string* error = nullptr);

  // Creates the folder with its missing parents; true when it exists after.
  static bool CreateDirectories(std::string_view path);

  // Names (not paths) of the plain files in a folder that match a pattern of
  // '*' (any run) and '?' (one byte), sorted by byte order so every
  // machine lists them alike. A missing folder gives an empty list.
  static std::vector<std::string> List(std::string_view directory, std::string_view pattern = "*");

  // Whole-name wildcard match, case-sensitive.
  static bool MatchWildcard(std::string_view name, std::string_view pattern);

  // Suffix of the temporary file used by WriteBytes.
  static constexpr std::string_view kTempSuffix = ".tmp";
};

}  // namespace eng
