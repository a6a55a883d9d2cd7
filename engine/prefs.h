#pragma once
// Player preferences: small integer and text values by key, kept in one JSON
// file under the data root ("PlayerPrefs.json") and written only by Save().
//
// A key holds either an integer or a text; setting the other kind replaces
// it, and reading it as the wrong kind gives the default. The file is read on
// first use. A damaged file is reported once, moved aside as
// "PlayerPrefs.json.bad" (a later one as "PlayerPrefs.json.2.bad" and so on:
// nothing the player had is thrown away) and the preferences start empty; a
// file with a few unusable entries (a wrong kind, an integer out of range)
// keeps the good ones and is copied aside the same way. A file larger than
// kMaxFileBytes is damage too and is moved aside without being read.

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the file when something changed since the last write; atomic, so
  // a crash mid-write leaves the previous file. False when the write failed
  // (the values stay in memory and the next Save tries again).
  static bool Save();

  // Forgets the values in memory and reads the file again at next use, as a
  // fresh start of the program would (tests, data root changes).
  static void Reload();

  static std::string FilePath();
  static constexpr std::string_view kFileName = "PlayerPrefs.json";
  static constexpr std::string_view kDamagedSuffix = ".bad";
  // A larger file is not one we wrote: it is kept aside, unread.
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
};

}  // namespace eng
